#pragma once
// A fresh save, a fake clock standing at a chosen moment, and the warning lines logged, for
// the meta game's rule tests.
#include "engine/core/log.h"
#include "engine/core/wall_clock.h"
#include "engine/prefs/preference_store.h"
#include "game/core/event_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class MetaFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::PreferenceStore::SetCurrent(engine::PreferenceStore::OpenInMemory());
        EventManager::ClearAllForTests();
        auto clock = std::make_unique<engine::FakeClock>(At(2026, 12, 1, 10, 0));
        clock_ = clock.get();
        engine::WallClock::SetCurrent(std::move(clock));
        listener_ =
            engine::Log::AddListener([this](engine::LogLevel level, const std::string& line) {
                if (level != engine::LogLevel::Info)
                    problems_.push_back(line);
            });
    }
    void TearDown() override {
        engine::Log::RemoveListener(listener_);
        engine::WallClock::SetCurrent(nullptr);
        EventManager::ClearAllForTests();
        engine::PreferenceStore::SetCurrent(nullptr);
    }

    static engine::LocalDateTime At(int y, int mo, int d, int h = 12, int mi = 0, int s = 0) {
        return {y, mo, d, h, mi, s};
    }
    engine::FakeClock& Clock() { return *clock_; }
    void SetNow(const engine::LocalDateTime& t) { clock_->Set(t); }
    // Warnings and errors logged since the fixture started (or since the last Clear).
    std::vector<std::string>& Problems() { return problems_; }

  private:
    engine::FakeClock* clock_ = nullptr;
    int listener_ = 0;
    std::vector<std::string> problems_;
};
