#pragma once
// The announcement of a newly opened weapon button on the home screen: at chapters 4, 9 and 16
// the alert names the gun or drone, folds away, and its picture flies to the button in the
// right-hand column. Each chapter's announcement plays once; the preferences remember it.
class AllShowPanel;

class UnlockAnnouncement {
  public:
    // The preference that remembers the announcement of a chapter.
    static constexpr const char* kShownKey = "unlockAlertShown_";

    // Plays it on the home screen (no battle, no finish panel over it) when the player's chapter
    // has an announcement not yet seen.
    static void PlayWhenDue(AllShowPanel& panel);
    // Plays it now for the player's chapter.
    static void Play(AllShowPanel& panel);
};
