#pragma once
// The app-wide event bus. It carries the two events around a stage snapshot, so that elements
// which must not appear in it can hide themselves meanwhile.
#include "rt/event.h"

class GlobalEventDispacher : public rt::EventSource {
  public:
    static constexpr const char* START_STAGE_SNAPSHOT = "startStageSnapshot";
    static constexpr const char* END_STAGE_SNAPSHOT = "endStageSnapshot";

    // The bus, made at first use; no other code can make a second one.
    static GlobalEventDispacher& instance();

  private:
    GlobalEventDispacher() = default;
};
