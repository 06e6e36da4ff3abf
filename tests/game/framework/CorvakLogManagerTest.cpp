#include "game/framework/CorvakLogManager.h"

#include <gtest/gtest.h>

#include "tests/support/GameFixture.h"

namespace wg {
namespace {

class CorvakLogManagerTest : public test::GameWorldTest {};

TEST_F(CorvakLogManagerTest, PrintsOnlyTheShownCategories) {
    for (CorvakLogType type : {CorvakLogType::Singleton, CorvakLogType::Analytics, CorvakLogType::Monetization,
                               CorvakLogType::Events, CorvakLogType::IAP})
        CorvakLogManager::Log(type, "hidden");
    EXPECT_TRUE(log.Lines().empty()) << "nothing is shown by default";

    CorvakLogManager::SetShownTypes({CorvakLogType::Events, CorvakLogType::IAP, static_cast<CorvakLogType>(42)});
    CorvakLogManager::Log(CorvakLogType::Events, "GameStarted invoked.");
    CorvakLogManager::Log(CorvakLogType::Analytics, "hidden");
    CorvakLogManager::Log(CorvakLogType::IAP, "bought");
    CorvakLogManager::Log(static_cast<CorvakLogType>(42), "unknown category");
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "[Events] GameStarted invoked.");
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[1].text, "[IAP] bought");

    CorvakLogManager::SetShownTypes({});
    EXPECT_FALSE(CorvakLogManager::IsShown(CorvakLogType::Events));
}

TEST_F(CorvakLogManagerTest, CategoryValuesAndNames) {
    struct Row {
        CorvakLogType type;
        int value;
        const char* name;
    };
    const Row rows[] = {{CorvakLogType::Singleton, 0, "Singleton"},
                        {CorvakLogType::Analytics, 1, "Analytics"},
                        {CorvakLogType::Monetization, 2, "Monetization"},
                        {CorvakLogType::Events, 3, "Events"},
                        {CorvakLogType::IAP, 4, "IAP"}};
    for (const Row& row : rows) {
        EXPECT_EQ(static_cast<int>(row.type), row.value);
        EXPECT_EQ(EnumName(row.type), row.name);
    }
}

} // namespace
} // namespace wg
