/*
 * Enters the framework's component types in the TypeRegistry under text names. A type with
 * settable fields also passes a lambda that pairs each field name with a pointer to the member;
 * the others are registered by name alone.
 */
#include "game/framework/FrameworkTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/framework/Behaviour.h"
#include "game/framework/DynamicResolution.h"
#include "game/framework/EventTriggerListener.h"
#include "game/framework/FPSCounter.h"
#include "game/framework/GameEntry.h"
#include "game/framework/LanguageMgr.h"
#include "game/framework/TranslateText.h"

void RegisterFrameworkTypes() {
    using engine::TypeBuilder;
    using engine::TypeRegistry;
    // The registered names leave out the namespace, so a new type needs a short name that is not
    // already used in this list.
    TypeRegistry::Register<Quorl_Framework::GameEntry>("GameEntry");
    TypeRegistry::Register<Quorl_Framework::Behaviour>(
        "Behaviour", [](TypeBuilder<Quorl_Framework::Behaviour>& t) {
            t.Field("tenthTime", &Quorl_Framework::Behaviour::tenthTime);
        });
    TypeRegistry::Register<DynamicResolution>(
        "DynamicResolution", [](TypeBuilder<DynamicResolution>& t) {
            // Renaming a member breaks the build at its pointer, but the quoted name is plain text
            // and has to be kept in step by hand.
            t.Field("showTime", &DynamicResolution::showTime)
                .Field("lowestFps", &DynamicResolution::lowestFps)
                .Field("resolutionWidthList", &DynamicResolution::resolutionWidthList);
        });
    // frames, time and fps are running state that Update rewrites, and none of them is registered
    // as a field.
    TypeRegistry::Register<FPSCounter>("FPSCounter");
    TypeRegistry::Register<Script::Utils::EventTriggerListener>("EventTriggerListener");
    TypeRegistry::Register<Quorl_Framework::LanguageMgr>("LanguageMgr");
    TypeRegistry::Register<Quorl_Framework::TranslateText>(
        "TranslateText", [](TypeBuilder<Quorl_Framework::TranslateText>& t) {
            t.Field("translateKey", &Quorl_Framework::TranslateText::translateKey);
        });
}
