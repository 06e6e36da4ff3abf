/*
 * Tests which log categories get printed and that each category can be named in the settings file.
 * SetShownTypes holds the filter as static state, which Log and IsShown consult; the captured
 * lines then show what got through. The second test follows one name all the way: from the enum
 * into JSON, through the settings reader, back to the enum and out as the prefix of a log line.
 */
#include "game/framework/CorvakLogManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "engine/core/Json.h"

#include "game/framework/CorvakLogTypeSettings.h"
#include "game/framework/SettingsReader.h"

#include "tests/support/GameFixture.h"

namespace wg {
namespace {

class CorvakLogManagerTest : public test::GameWorldTest {};

TEST_F(CorvakLogManagerTest, PrintsOnlyTheShownCategories) {
    for (CorvakLogType type : {CorvakLogType::Singleton, CorvakLogType::Analytics, CorvakLogType::Monetization,
                               CorvakLogType::Events, CorvakLogType::IAP})
        CorvakLogManager::Log(type, "hidden");
    EXPECT_TRUE(log.Lines().empty()) << "nothing is shown by default";

    // The value 42 matches none of the categories; listing it is harmless, and logging with it
    // below prints nothing, so only the Events and IAP lines remain.
    CorvakLogManager::SetShownTypes({CorvakLogType::Events, CorvakLogType::IAP, static_cast<CorvakLogType>(42)});
    CorvakLogManager::Log(CorvakLogType::Events, "GameStarted invoked.");
    CorvakLogManager::Log(CorvakLogType::Analytics, "hidden");
    CorvakLogManager::Log(CorvakLogType::IAP, "bought");
    CorvakLogManager::Log(static_cast<CorvakLogType>(42), "unknown category");
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "[Events] GameStarted invoked.");
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[1].text, "[IAP] bought");

    // A new list replaces the old one, so an empty list hides everything again.
    CorvakLogManager::SetShownTypes({});
    EXPECT_FALSE(CorvakLogManager::IsShown(CorvakLogType::Events));
}

TEST_F(CorvakLogManagerTest, EveryCategoryIsReadFromTheSettingsFileByItsName) {
    // The names are what a settings file and the log lines carry; the numbers are never stored.
    for (CorvakLogType type : {CorvakLogType::Singleton, CorvakLogType::Analytics, CorvakLogType::Monetization,
                               CorvakLogType::Events, CorvakLogType::IAP}) {
        const std::string name(EnumName(type));
        SettingsReader reader("CorvakLogTypeSettings.json");
        // A fresh object for each category keeps the result of the last round out of the
        // comparison.
        CorvakLogTypeSettings read;
        ASSERT_TRUE(CorvakLogTypeSettings::Read(Json::MakeObject({{"logTypes", Json::MakeArray({name})}}), reader, read)) << reader.Error();
        EXPECT_EQ(read.logTypes, std::vector<CorvakLogType>{type}) << name;
        CorvakLogManager::SetShownTypes({type});
        CorvakLogManager::Log(type, "shown");
        // Calling back() on an empty vector is undefined, so the test stops here if nothing was
        // printed. Lines pile up over the rounds and the last one belongs to this category.
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_EQ(log.Lines().back().text, "[" + name + "] shown");
    }
    CorvakLogManager::SetShownTypes({});
}

} // namespace
} // namespace wg
