// What the pointer costs each tick: a bubbling pointer event through a deep tree, and picking
// the object under the pointer in a scene the size of a busy level.
#include <benchmark/benchmark.h>

#include <memory>

#include "rt/display.h"
#include "rt/stage.h"

namespace {

std::shared_ptr<rt::Sprite> boxAt(double x, double y, double w, double h) {
    auto s = rt::make<rt::Sprite>();
    s->setPosition(x, y);
    auto shape = rt::make<rt::Shape>();
    shape->fillRect({0, 0, w, h}, 0x336699);
    s->addChild(shape);
    return s;
}

void BM_BubblePointerEventTenDeep(benchmark::State& state) {
    rt::Stage stage(1024, 768);
    rt::Container* parent = &stage;
    for (int depth = 0; depth < 10; ++depth) {
        auto child = rt::make<rt::Sprite>();
        child->on(rt::events::PRESS, [](rt::Event& e) { benchmark::DoNotOptimize(e.currentTarget()); });
        parent = parent->add(child);
    }
    stage.on(rt::events::PRESS, [](rt::Event& e) { benchmark::DoNotOptimize(e.currentTarget()); });
    for (auto _ : state) {
        rt::PointerEvent e(rt::events::PRESS, {10, 10});
        parent->dispatch(e);
    }
}
BENCHMARK(BM_BubblePointerEventTenDeep);

int countObjects(const rt::DisplayObject& o) {
    int n = 1;
    if (auto* c = o.as<rt::Container>())
        for (auto& child : c->children()) n += countObjects(*child);
    return n;
}

// 500 objects under the stage: 100 groups on a 10 × 10 grid, each a sprite holding two boxes
// (a sprite and its shape each).
void BM_PickUnderPointer500(benchmark::State& state) {
    rt::Stage stage(1000, 750);
    for (int g = 0; g < 100; ++g) {
        auto group = rt::make<rt::Sprite>();
        group->setPosition((g % 10) * 100.0, (g / 10) * 75.0);
        group->addChild(boxAt(0, 0, 40, 40));
        group->addChild(boxAt(45, 30, 40, 40));
        stage.addChild(group);
    }
    // The first group is walked last (worst case); the others hit mid-way or nothing at all.
    const rt::Point probes[] = {{5, 5}, {550, 400}, {95, 5}, {990, 740}};
    for (auto _ : state) {
        for (auto p : probes) benchmark::DoNotOptimize(stage.objectUnder(p));
    }
    state.counters["objects"] = countObjects(stage) - 1;
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_PickUnderPointer500);

}  // namespace

BENCHMARK_MAIN();
