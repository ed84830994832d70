// What one frame of a busy scene costs: 300 display objects on the stage, 30 of them tweening,
// a few clips playing their timelines and a few objects listening for the frame event.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "rt/clip.h"
#include "rt/display.h"
#include "rt/loop.h"
#include "rt/stage.h"
#include "rt/tween.h"

namespace {

// A 24-frame loop with three children: one always there, one tweened across the frames, one
// that comes and goes.
std::shared_ptr<rt::Timeline> blinkingArt() {
    auto t = std::make_shared<rt::Timeline>();
    t->frameCount = 24;
    auto track = [&](const char* name, std::vector<rt::TimelineTrack::Span> spans) {
        rt::TimelineTrack tr;
        tr.name = name;
        tr.make = [] {
            auto s = rt::make<rt::Shape>();
            s->fillRect({0, 0, 10, 10}, 0xff0000);
            return s;
        };
        tr.spans = std::move(spans);
        t->tracks.push_back(std::move(tr));
    };
    rt::Placement from{.x = 0}, to{.x = 40, .alpha = 0.5};
    track("base", {{1, 24, from, from, false, rt::Ease::Linear}});
    track("mover", {{1, 24, from, to, true, rt::Ease::QuadInOut}});
    track("blink", {{1, 6, from, from, false, rt::Ease::Linear}, {13, 18, to, to, false, rt::Ease::Linear}});
    return t;
}

void BM_TickOf300ObjectsWith30Tweens(benchmark::State& state) {
    rt::Loop loop;
    rt::Stage stage(1024, 768);
    loop.setStage(&stage);

    // 100 groups of a sprite and its shape, with a third object every tenth group: a clip.
    // Clips bring three children each, so the scene holds 300 objects in all.
    std::vector<std::shared_ptr<rt::Sprite>> groups;
    int objects = 0;
    for (int g = 0; objects < 300; ++g) {
        auto group = rt::make<rt::Sprite>();
        group->setPosition((g % 10) * 100.0, (g / 10) * 75.0);
        auto shape = rt::make<rt::Shape>();
        shape->fillRect({0, 0, 80, 60}, 0x336699);
        group->addChild(shape);
        objects += 2;
        if (g % 10 == 0 && objects + 4 <= 300) {
            group->addChild(rt::make<rt::Clip>(blinkingArt()));
            objects += 4;
        }
        if (g % 20 == 0)
            group->on(rt::events::ENTER_FRAME, [](rt::Event& e) { benchmark::DoNotOptimize(&e); });
        stage.addChild(group);
        groups.push_back(group);
    }

    // 30 tweens that run for ever: each starts again when it ends.
    std::vector<std::shared_ptr<rt::Tween>> tweens(30);
    for (std::size_t i = 0; i < tweens.size(); ++i) {
        auto& target = *groups[i * 3];
        rt::TweenOptions options;
        options.ease = i % 2 ? rt::Ease::BackOut : rt::Ease::QuadOut;
        options.onComplete = [&tweens, i] { tweens[i]->restart(); };
        tweens[i] = loop.tweens().to(target, 0.5 + 0.05 * double(i),
                                     {{rt::Prop::X, target.x() + 30}, {rt::Prop::Alpha, 0.5}}, options);
    }

    for (auto _ : state) loop.step();
    state.counters["objects"] = objects;
    state.counters["tweens"] = double(loop.tweens().running());
}
BENCHMARK(BM_TickOf300ObjectsWith30Tweens);

}  // namespace

BENCHMARK_MAIN();
