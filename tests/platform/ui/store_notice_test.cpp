// The start scene's notice: silent while saves work, the reason when progress is not kept.
#include "platform/ui/StoreNotice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "ShippedContent.h"
#include "TempDataDir.h"
#include "platform/object/GameObject.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Text.h"

namespace {

// Null stands for either a missing notice or a notice without a Text beside it, so the caller
// checks before reading.
engine::Text* NoticeOf(engine::World& world) {
    auto* notice = engine::FindObjectOfType<engine::StoreNotice>();
    return notice ? notice->gameObject().GetComponent<engine::Text>() : nullptr;
}

TEST(StoreNotice, TheStartSceneSaysWhyProgressIsNotKeptAndNothingWhileItIs) {
    for (bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "a folder in the store's place" : "a working store");
        // Each turn gets its own folder, declared before the world so that it outlasts it.
        hbtest::TempDataDir data;
        // A directory under the store's file name keeps the file from being opened. It has to be
        // there before the content loads.
        if (broken) std::filesystem::create_directories(data.Path() / "preferences.db");
        engine::World world;
        hbtest::LoadShippedContent(world);
        // Keeps what loading prints out of the test output; the captured text is dropped.
        testing::internal::CaptureStderr();
        world.LoadSceneNow(0);
        world.Step(1.0f / 60);
        testing::internal::GetCapturedStderr();

        engine::Text* text = NoticeOf(world);
        ASSERT_NE(text, nullptr) << "the start scene places no notice";
        EXPECT_EQ(text->enabled(), broken);
        if (broken) {
            EXPECT_THAT(text->text, testing::HasSubstr("Progress will not be kept"));
            // The notice has to quote the store's own reason. The value is dereferenced only here,
            // where a problem is expected.
            EXPECT_THAT(text->text, testing::HasSubstr(*engine::Preferences::CurrentProblem()));
        } else {
            EXPECT_TRUE(text->text.empty());
        }
        hbtest::UnloadShippedContent();
    }
}

}  // namespace
