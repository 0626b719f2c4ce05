/*
 * Tells the type registry how scene JSON fills each interface component. RegisterUiTypes pairs a
 * type name with a lambda that lists its keys: Field binds a key to a member, while Property runs
 * a reader, for values that go through a setter or have a form of their own. Templates such as
 * GraphicFields and SelectableFields hold the keys several types share and are called from those
 * lambdas. Readers report bad input through the FieldContext. Registration ends by installing
 * LoadFont for font assets if no loader is there yet.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PersistentCalls.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

// A setting that goes through a setter: read into a temporary, then set.
template <class D, class V>
std::function<void(D&, const Json&, FieldContext&)> Via(void (D::*setter)(const V&)) {
    // The member pointer is captured by value, since the closure is used after Via has returned. V
    // is deduced from the setter's const reference parameter, so a setter that takes its argument
    // by value does not match and needs a lambda of its own.
    return [setter](D& d, const Json& j, FieldContext& ctx) {
        V v{};
        FieldCodec<V>::Read(j, v, ctx);
        (d.*setter)(v);
    };
}

// Four numbers in the order x, y, width, height: [0, 0, 0.5, 1] gives a rectangle at the origin,
// 0.5 wide and 1 high.
Rect ReadRect(const Json& j, FieldContext& ctx) {
    float v[4] = {0, 0, 0, 0};
    ReadFloats(j, v, 4, ctx);
    return Rect{v[0], v[1], v[2], v[3]};
}

// [left, right, top, bottom] or {"left": .., "right": .., "top": .., "bottom": ..}
RectOffset ReadOffset(const Json& j, FieldContext& ctx) {
    RectOffset o;
    // The array form is positional, so [10, 20, 5, 0] means left 10, right 20, top 5, bottom 0. An
    // array of another length falls through to the object check and fails there.
    if (j.is_array() && j.size() == 4) {
        for (const auto& e : j)
            if (!e.is_number_integer()) ctx.Fail("expected four whole numbers");
        o = {j[0].get<int>(), j[1].get<int>(), j[2].get<int>(), j[3].get<int>()};
        return o;
    }
    // The lines after a Fail are written as if it does not return: the loop below needs an object.
    // A side that is not named keeps the value RectOffset starts with.
    if (!j.is_object()) ctx.Fail("expected [left, right, top, bottom]");
    for (const auto& [k, v] : j.items()) {
        // Whole numbers must be written as such: 10 passes, while 10.0 is parsed as a
        // floating-point value and is refused.
        if (!v.is_number_integer()) ctx.Fail("expected a whole number for \"" + k + "\"");
        if (k == "left")
            o.left = v.get<int>();
        else if (k == "right")
            o.right = v.get<int>();
        else if (k == "top")
            o.top = v.get<int>();
        else if (k == "bottom")
            o.bottom = v.get<int>();
        else
            ctx.Fail("no side \"" + k + "\" (left, right, top, bottom)");
    }
    return o;
}

// The keys shared by Image, RawImage and Text. A template keeps the builder that of the concrete
// type, so the caller can go on adding its own fields to the same one.
template <class T>
void GraphicFields(TypeBuilder<T>& t) {
    t.Field("color", &T::color).Field("raycastTarget", &T::raycastTarget);
}

// Builds a fresh block, and the caller assigns it whole. An object with just "pressedColor"
// therefore gives ColorBlock's defaults for the rest and does not merge with colours set earlier.
// An unknown key fails, so a misspelt state is reported and not ignored.
ColorBlock ReadColors(const Json& j, FieldContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected an object of state colours");
    ColorBlock b;
    for (const auto& [k, v] : j.items()) {
        if (k == "normalColor")
            FieldCodec<Color>::Read(v, b.normalColor, ctx);
        else if (k == "highlightedColor")
            FieldCodec<Color>::Read(v, b.highlightedColor, ctx);
        else if (k == "pressedColor")
            FieldCodec<Color>::Read(v, b.pressedColor, ctx);
        else if (k == "selectedColor")
            FieldCodec<Color>::Read(v, b.selectedColor, ctx);
        else if (k == "disabledColor")
            FieldCodec<Color>::Read(v, b.disabledColor, ctx);
        else if (k == "colorMultiplier")
            FieldCodec<float>::Read(v, b.colorMultiplier, ctx);
        else if (k == "fadeDuration")
            FieldCodec<float>::Read(v, b.fadeDuration, ctx);
        else
            ctx.Fail("no state colour \"" + k + "\"");
    }
    return b;
}

// Works like ReadColors, with each value read by the sprite asset codec. States left out keep what
// SpriteState starts with, and the result replaces the earlier sprites as a whole.
SpriteState ReadSprites(const Json& j, FieldContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected an object of state sprites");
    SpriteState s;
    using Codec = FieldCodec<std::shared_ptr<Sprite>>;
    for (const auto& [k, v] : j.items()) {
        if (k == "highlightedSprite")
            Codec::Read(v, s.highlightedSprite, ctx);
        else if (k == "pressedSprite")
            Codec::Read(v, s.pressedSprite, ctx);
        else if (k == "selectedSprite")
            Codec::Read(v, s.selectedSprite, ctx);
        else if (k == "disabledSprite")
            Codec::Read(v, s.disabledSprite, ctx);
        else
            ctx.Fail("no state sprite \"" + k + "\"");
    }
    return s;
}

// The keys common to the line groups and the grid. "spacing" is not among them: LineGroupFields
// and the grid each register their own.
template <class T>
void LayoutGroupFields(TypeBuilder<T>& t) {
    t.Property("padding", [](T& g, const Json& j, FieldContext& ctx) {
         g.padding = ReadOffset(j, ctx);
     }).Field("childAlignment", &T::childAlignment);
}

// Horizontal and vertical groups take exactly the same keys, so a key added here reaches both.
template <class T>
void LineGroupFields(TypeBuilder<T>& t) {
    LayoutGroupFields(t);
    t.Field("spacing", &T::spacing)
        .Field("childForceExpandWidth", &T::childForceExpandWidth)
        .Field("childForceExpandHeight", &T::childForceExpandHeight)
        .Field("childControlWidth", &T::childControlWidth)
        .Field("childControlHeight", &T::childControlHeight)
        .Field("reverseArrangement", &T::reverseArrangement);
}

// Returns the font as shared_ptr<void>, the one form a loader of any asset kind can have; it still
// destroys a Font properly, but must be cast back to Font and nothing else. Null stands both for a
// file that was not found and for one that could not be loaded.
std::shared_ptr<void> LoadFont(const std::string& path) {
    // These two names are taken before the lookup, so a font file called "default" is not reached
    // by that name.
    if (path == "default" || path == "DejaVu Sans") return Font::Default();
    const std::string file = Resources::Locate(path, {".ttf", ".otf"});
    if (file.empty()) return nullptr;
    auto face = FontFace::LoadFile(file);
    if (!face) return nullptr;
    // The font is given the path that was asked for, not the file it was located at.
    return std::make_shared<Font>(path, std::move(face));
}

// The keys shared by Button, Toggle and InputField. "interactable" goes through the setter, while
// "colors" and "spriteState" replace the whole value, so parts left out go back to their defaults.
template <class T>
void SelectableFields(TypeBuilder<T>& t) {
    t.Property("interactable",
               [](T& s, const Json& j, FieldContext& ctx) {
                   bool on = true;
                   FieldCodec<bool>::Read(j, on, ctx);
                   s.setInteractable(on);
               })
        .Field("transition", &T::transition)
        .Property("colors",
                  [](T& s, const Json& j, FieldContext& ctx) { s.colors = ReadColors(j, ctx); })
        .Property("spriteState", [](T& s, const Json& j,
                                    FieldContext& ctx) { s.spriteState = ReadSprites(j, ctx); })
        .Field("targetGraphic", &T::targetGraphic);
}

}  // namespace

// The quoted names are what scene files contain. Renaming a member here is free, but changing a
// string stops existing scenes from finding that type or key. Toggle names this function as a
// friend, which lets it bind private members.
void RegisterUiTypes() {
    TypeRegistry::Register<RectTransform>("RectTransform", [](TypeBuilder<RectTransform>& t) {
        // All seven go through the setters, so loading a scene runs the same code as moving the
        // element later.
        t.Property("anchorMin", Via(&RectTransform::setAnchorMin))
            .Property("anchorMax", Via(&RectTransform::setAnchorMax))
            .Property("pivot", Via(&RectTransform::setPivot))
            .Property("anchoredPosition", Via(&RectTransform::setAnchoredPosition))
            .Property("sizeDelta", Via(&RectTransform::setSizeDelta))
            .Property("offsetMin", Via(&RectTransform::setOffsetMin))
            .Property("offsetMax", Via(&RectTransform::setOffsetMax));
    });
    TypeRegistry::Register<Canvas>("Canvas", [](TypeBuilder<Canvas>& t) {
        // The draw list reads sortingOrder for a root canvas in any case, but for a nested one
        // only when overrideSorting is on; otherwise the nested graphics stay in the order of the
        // canvas around them.
        t.Field("renderMode", &Canvas::renderMode)
            .Field("sortingOrder", &Canvas::sortingOrder)
            .Field("overrideSorting", &Canvas::overrideSorting)
            .Field("planeDistance", &Canvas::planeDistance);
    });
    TypeRegistry::Register<CanvasScaler>("CanvasScaler", [](TypeBuilder<CanvasScaler>& t) {
        t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
            .Field("scaleFactor", &CanvasScaler::scaleFactor)
            .Field("referenceResolution", &CanvasScaler::referenceResolution)
            .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
            .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
            .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit)
            .Field("physicalUnitsPerInch", &CanvasScaler::physicalUnitsPerInch);
    });
    TypeRegistry::Register<CanvasGroup>("CanvasGroup", [](TypeBuilder<CanvasGroup>& t) {
        // alpha and blocksRaycasts are not copied to the graphics below: the draw list combines
        // them on each walk, so a loaded value takes effect at the next one.
        t.Field("alpha", &CanvasGroup::alpha)
            .Field("interactable", &CanvasGroup::interactable)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
            .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    });
    TypeRegistry::Register<Shadow>("Shadow", [](TypeBuilder<Shadow>& t) {
        t.Field("effectColor", &Shadow::effectColor)
            .Field("effectDistance", &Shadow::effectDistance)
            .Field("outline", &Shadow::outline);
    });
    TypeRegistry::Register<Image>("Image", [](TypeBuilder<Image>& t) {
        GraphicFields(t);
        // "type" names the component in scene files: the image's own type is "imageType".
        t.Field("sprite", &Image::sprite)
            .Field("imageType", &Image::type)
            .Field("fillMethod", &Image::fillMethod)
            .Field("fillOrigin", &Image::fillOrigin)
            .Property("fillAmount",
                      [](Image& i, const Json& j, FieldContext& ctx) {
                          // Goes through setFillAmount, as TweenFillAmount does, and not straight
                          // to the member.
                          float v = 1;
                          FieldCodec<float>::Read(j, v, ctx);
                          i.setFillAmount(v);
                      })
            .Field("fillClockwise", &Image::fillClockwise)
            .Field("fillCenter", &Image::fillCenter)
            .Field("preserveAspect", &Image::preserveAspect);
    });
    TypeRegistry::Register<RawImage>("RawImage", [](TypeBuilder<RawImage>& t) {
        GraphicFields(t);
        t.Field("texture", &RawImage::texture)
            .Property("uvRect", [](RawImage& r, const Json& j, FieldContext& ctx) {
                r.uvRect = ReadRect(j, ctx);
            });
    });
    TypeRegistry::Register<Text>("Text", [](TypeBuilder<Text>& t) {
        GraphicFields(t);
        t.Field("text", &Text::text)
            .Field("font", &Text::font)
            .Field("fontSize", &Text::fontSize)
            .Field("fontStyle", &Text::fontStyle)
            .Field("lineSpacing", &Text::lineSpacing)
            .Field("supportRichText", &Text::supportRichText)
            .Field("alignment", &Text::alignment)
            .Field("horizontalOverflow", &Text::horizontalOverflow)
            .Field("verticalOverflow", &Text::verticalOverflow)
            .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
            .Field("resizeTextMinSize", &Text::resizeTextMinSize)
            .Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
    });
    TypeRegistry::Register<TextMesh>("TextMesh", [](TypeBuilder<TextMesh>& t) {
        // GraphicFields is not used here: colour is registered directly and there is no
        // "raycastTarget". Some keys differ from those of Text as well, such as "richText" here
        // against "supportRichText" there.
        t.Field("text", &TextMesh::text)
            .Field("font", &TextMesh::font)
            .Field("fontSize", &TextMesh::fontSize)
            .Field("fontStyle", &TextMesh::fontStyle)
            .Field("characterSize", &TextMesh::characterSize)
            .Field("lineSpacing", &TextMesh::lineSpacing)
            .Field("anchor", &TextMesh::anchor)
            .Field("alignment", &TextMesh::alignment)
            .Field("richText", &TextMesh::richText)
            .Field("color", &TextMesh::color);
    });
    // With showMaskGraphic off, the draw list still holds the mask's own graphic but marks it not
    // visible; the children are clipped either way.
    TypeRegistry::Register<Mask>(
        "Mask", [](TypeBuilder<Mask>& t) { t.Field("showMaskGraphic", &Mask::showMaskGraphic); });
    // Padding is in canvas units, left, bottom, right, top; the draw list multiplies it by the
    // canvas scale factor.
    TypeRegistry::Register<RectMask2D>(
        "RectMask2D", [](TypeBuilder<RectMask2D>& t) { t.Field("padding", &RectMask2D::padding); });
    TypeRegistry::Register<Button>("Button", [](TypeBuilder<Button>& t) {
        SelectableFields(t);
        t.Field("onClick", &Button::onClick);
    });
    TypeRegistry::Register<Toggle>("Toggle", [](TypeBuilder<Toggle>& t) {
        SelectableFields(t);
        // isOn_ and group_ are written directly, past Set and SwitchGroup. Loading therefore does
        // not raise onValueChanged by itself, and does not make the toggle a member of the group
        // at this point.
        t.Field("isOn", &Toggle::isOn_)
            .Field("group", &Toggle::group_)
            .Field("graphic", &Toggle::graphic)
            .Field("toggleTransition", &Toggle::toggleTransition)
            .Field("onValueChanged", &Toggle::onValueChanged);
    });
    TypeRegistry::Register<ToggleGroup>("ToggleGroup", [](TypeBuilder<ToggleGroup>& t) {
        // The members are not a key here: each toggle names its group, and toggles register
        // themselves. The group puts its state right in Start and OnEnable.
        t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    });
    TypeRegistry::Register<InputField>("InputField", [](TypeBuilder<InputField>& t) {
        SelectableFields(t);
        t.Field("textComponent", &InputField::textComponent)
            .Field("placeholder", &InputField::placeholder)
            .Field("characterLimit", &InputField::characterLimit)
            .Field("contentType", &InputField::contentType)
            .Field("lineType", &InputField::lineType)
            .Field("readOnly", &InputField::readOnly)
            .Property("text",
                      [](InputField& f, const Json& j, FieldContext& ctx) {
                          // The text is set without notifying, so loading a scene does not run the
                          // onValueChanged handlers as if someone had typed.
                          std::string s;
                          FieldCodec<std::string>::Read(j, s, ctx);
                          f.SetTextWithoutNotify(s);
                      })
            .Field("onValueChanged", &InputField::onValueChanged)
            .Field("onEndEdit", &InputField::onEndEdit);
    });
    TypeRegistry::Register<ScrollRect>("ScrollRect", [](TypeBuilder<ScrollRect>& t) {
        t.Field("content", &ScrollRect::content)
            .Field("viewport", &ScrollRect::viewport)
            .Field("horizontal", &ScrollRect::horizontal)
            .Field("vertical", &ScrollRect::vertical)
            .Field("movementType", &ScrollRect::movementType)
            .Field("inertia", &ScrollRect::inertia)
            .Field("decelerationRate", &ScrollRect::decelerationRate)
            .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
            .Field("onValueChanged", &ScrollRect::onValueChanged);
    });
    TypeRegistry::Register<TouchButton>("TouchButton", [](TypeBuilder<TouchButton>& t) {
        // Only the two events are settings. Whether the control is held is run-time state, and it
        // starts as released.
        t.Field("onPress", &TouchButton::onPress).Field("onRelease", &TouchButton::onRelease);
    });
    TypeRegistry::Register<LayoutElement>("LayoutElement", [](TypeBuilder<LayoutElement>& t) {
        t.Field("ignoreLayout", &LayoutElement::ignoreLayout)
            .Field("minWidth", &LayoutElement::minWidth)
            .Field("minHeight", &LayoutElement::minHeight)
            .Field("preferredWidth", &LayoutElement::preferredWidth)
            .Field("preferredHeight", &LayoutElement::preferredHeight)
            .Field("flexibleWidth", &LayoutElement::flexibleWidth)
            .Field("flexibleHeight", &LayoutElement::flexibleHeight);
    });
    TypeRegistry::Register<HorizontalLayoutGroup>(
        "HorizontalLayoutGroup", [](TypeBuilder<HorizontalLayoutGroup>& t) { LineGroupFields(t); });
    TypeRegistry::Register<VerticalLayoutGroup>(
        "VerticalLayoutGroup", [](TypeBuilder<VerticalLayoutGroup>& t) { LineGroupFields(t); });
    TypeRegistry::Register<GridLayoutGroup>("GridLayoutGroup", [](TypeBuilder<GridLayoutGroup>& t) {
        // The grid takes the common layout keys but none of the line group ones, so
        // "childControlWidth" or "reverseArrangement" is not registered for it.
        LayoutGroupFields(t);
        t.Field("cellSize", &GridLayoutGroup::cellSize)
            .Field("spacing", &GridLayoutGroup::spacing)
            .Field("startCorner", &GridLayoutGroup::startCorner)
            .Field("startAxis", &GridLayoutGroup::startAxis)
            .Field("constraint", &GridLayoutGroup::constraint)
            .Field("constraintCount", &GridLayoutGroup::constraintCount);
    });
    TypeRegistry::Register<ContentSizeFitter>(
        "ContentSizeFitter", [](TypeBuilder<ContentSizeFitter>& t) {
            t.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
                .Field("verticalFit", &ContentSizeFitter::verticalFit);
        });
    // A font loader registered earlier is kept, and LoadFont steps in only when there is none. The
    // check also keeps a second call of this function from replacing the loader.
    if (!Resources::HasLoader(AssetKind<Font>::kName))
        Resources::RegisterLoader(AssetKind<Font>::kName, LoadFont);
}

}  // namespace engine
