// The four level packs as built, held to what the level's code needs of them: the contracts of
// both halves, then what a contract cannot say (frame scripts, where things lie, name patterns,
// which clothes carry a badge in which level, the sounds).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "PackGraphics.h"
#include "contract/FirstHalfContract.h"
#include "contract/LevelContract.h"
#include "contract/SecondHalfContract.h"
#include "rt/art_contract.h"
#include "rt/art_pack.h"
#include "rt/clip.h"

namespace {

constexpr double W = 375, H = 512;

std::string prefix(int level) {
    return "PV027_Pramvale_" + std::to_string(level) + "_";
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

bool startsWithNoCase(const std::string& name, const std::string& head) {
    if (name.size() < head.size()) return false;
    for (std::size_t i = 0; i < head.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != head[i]) return false;
    return true;
}

rt::DisplayObject& at(rt::DisplayObject& root, const std::string& path) {
    rt::DisplayObject* o = &root;
    std::size_t from = 0;
    while (from <= path.size()) {
        std::size_t to = path.find('/', from);
        if (to == std::string::npos) to = path.size();
        auto* c = o->as<rt::Container>();
        o = c ? c->childByName(path.substr(from, to - from)) : nullptr;
        if (o == nullptr) throw std::runtime_error("no " + path);
        from = to + 1;
    }
    return *o;
}

// A box in the space of the symbol that holds it.
rt::Rect boxIn(rt::DisplayObject& root, const std::string& path) {
    return at(root, path).bounds(&root);
}

std::vector<std::string> childNames(rt::DisplayObject& o) {
    std::vector<std::string> names;
    for (const auto& c : o.as<rt::Container>()->children()) names.push_back(c->name());
    return names;
}

bool hasAction(const rt::Timeline& t, int frame, rt::FrameAction::Kind kind, int target = 0,
               const std::string& event = "") {
    auto it = t.actions.find(frame);
    if (it == t.actions.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](const rt::FrameAction& a) {
        return a.kind == kind && (target == 0 || a.frame == target) &&
               (event.empty() || a.eventName == event);
    });
}

class LevelArt : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        level_ = GetParam();
        pack_ = rt::ArtPack::open(std::string(GAME_SWFS_DIR) + "/PV027_Pramvale_" + std::to_string(level_) +
                                  ".pack");
    }
    std::shared_ptr<rt::DisplayObject> make(const std::string& suffix) {
        return pack_->create(prefix(level_) + suffix);
    }
    const rt::Timeline& timeline(const std::string& className) {
        const rt::ArtSymbolInfo* info = pack_->info(className);
        if (info == nullptr || !info->timeline) throw std::runtime_error(className + " is not a clip");
        return *info->timeline;
    }
    int level_ = 1;
    std::shared_ptr<rt::ArtPack> pack_;
};

TEST_P(LevelArt, HoldsToTheContractsOfBothHalves) {
    auto problems = rt::checkContract(*pack_, levels::firstHalfContract(level_));
    auto more = rt::checkContract(*pack_, levels::secondHalfContract(level_));
    problems.insert(problems.end(), more.begin(), more.end());
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// What the level's loading checks, it checks without parsing or picking a single graphic of the
// pack (a graphic waits for the scene that shows it).
TEST_P(LevelArt, PassesTheLoadersCheckWithoutReadingAPicture) {
    const auto problems =
        rt::checkContract(*pack_, levels::levelContract(level_), rt::ContractCheck::Structure);
    EXPECT_TRUE(problems.empty()) << joined(problems);
    const auto graphics = level_test::packGraphics(*pack_);
    for (const auto& doc : graphics) {
        EXPECT_FALSE(doc->parsed());
        EXPECT_FALSE(doc->coverageDrawn());
    }
    EXPECT_GT(graphics.size(), 100u);
}

// The loops and the "over" that the code relies on but a contract cannot name.
TEST_P(LevelArt, ClipsLoopAndReportWhereTheCodeExpects) {
    using K = rt::FrameAction::Kind;
    namespace art = levels::first_half_art;
    const auto& juicer = timeline(art::kJuicer);
    EXPECT_TRUE(hasAction(juicer, art::kJuicerFrames, K::Dispatch, 0, "over"));
    for (int f = 2; f < art::kJuicerFrames; ++f)
        EXPECT_FALSE(juicer.actions.count(f)) << "juicer frame " << f;
    // Played from frame 2, these go round their animation without ever coming back to rest.
    for (const std::string& looping : {std::string(art::kJuicerButton), prefix(level_) + "oxygen"}) {
        const auto& t = timeline(looping);
        EXPECT_TRUE(hasAction(t, t.frameCount, K::GotoAndPlay, 2)) << looping;
    }
    const auto& scan = timeline(art::kScan);
    for (int f = 2; f < scan.frameCount; ++f) EXPECT_FALSE(scan.actions.count(f)) << "scan frame " << f;
}

TEST_P(LevelArt, ClothesBadgesLieOverTheLevelsOwnItems) {
    auto panel = make("clothesPanel");
    const int badged[2] = {level_, level_ + 1};
    const char* badges[2] = {"getfree_mc4", "getfree_mc5"};
    for (int b = 0; b < 2; ++b) {
        const rt::Point c = boxIn(*panel, badges[b]).center();
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(boxIn(*panel, "mc" + std::to_string(k)).contains(c), k == badged[b])
                << badges[b] << " over mc" << k;
    }
    // Every child named with four characters or fewer is an item, so only the items may be.
    for (const auto& name : childNames(*panel)) {
        if (name.size() > 4) continue;
        EXPECT_TRUE(name.size() == 3 && name.rfind("mc", 0) == 0) << name;
    }
}

// Children that the code picks by how their names begin or what they contain.
TEST_P(LevelArt, NamePatternsPickExactlyTheIntendedChildren) {
    auto body = make("body1");
    auto bar = make("foodBar");
    auto juicer = make("panel_3");
    auto tray = make("toolMc1");
    struct Case {
        const char* what;
        std::vector<std::string> names;
        bool (*picks)(const std::string&);
        std::vector<std::string> expected;
    };
    auto dirty = [](const std::string& n) { return startsWithNoCase(n, "dirty"); };
    auto toolInside = [](const std::string& n) { return n.find("tool") != std::string::npos; };
    auto toolFirst = [](const std::string& n) { return startsWithNoCase(n, "tool"); };
    const Case cases[] = {
        {"mother's spots", childNames(*body), dirty, {"dirty3_1", "dirty3_2", "dirty3_3", "dirty3_4"}},
        {"food row",
         childNames(at(*bar, "tools")),
         toolInside,
         {"tool1", "tool2", "tool3", "tool4", "tool5", "tool6", "tool7", "tool8", "tool9"}},
        {"fruits",
         childNames(at(*juicer, "tools")),
         toolFirst,
         {"tool1", "tool2", "tool3", "tool4", "tool5", "tool6", "tool7", "tool8"}},
        {"juicer slots",
         childNames(at(*juicer, "dirtys")),
         dirty,
         {"dirty1_1", "dirty2_1", "dirty3_1", "dirty4_1", "dirty5_1", "dirty6_1", "dirty7_1", "dirty8_1"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> picked;
        std::copy_if(c.names.begin(), c.names.end(), std::back_inserter(picked), c.picks);
        std::sort(picked.begin(), picked.end());
        EXPECT_EQ(picked, c.expected) << c.what;
    }
    for (const auto& child : tray->as<rt::Container>()->children())
        EXPECT_NE(child->as<rt::Clip>(), nullptr) << "tray child " << child->name() << " is not a clip";
}

// Origins and sizes: where the code puts each thing and what it measures.
TEST_P(LevelArt, OriginsAndSizesSuitHowTheCodePlacesThem) {
    // Centred on their origin: the mother (her thought bubble floats beside her), the tray, and
    // buttons that shrink about their middle.
    auto mother = make("body1");
    mother->as<rt::Container>()->removeChild(&at(*mother, "foodRamMc"));
    for (const auto& [what, object] :
         {std::pair{"body1", mother}, std::pair{"toolMc1", make("toolMc1")},
          std::pair{"homeBtn", make("homeBtn")}, std::pair{"nextBtn", make("nextBtn")}}) {
        const rt::Rect b = object->bounds(nullptr);
        EXPECT_NEAR(b.center().x, 0, 12) << what;
        EXPECT_NEAR(b.center().y, 0, 12) << what;
    }
    // The tray is scaled to 0.75 H and the bar to 3 W: drawn at that size they scale by about 1.
    EXPECT_NEAR(make("toolMc1")->height(), H * 0.75, 2);
    auto bar = make("foodBar");
    const rt::Rect barBox = bar->bounds(nullptr);
    EXPECT_NEAR(barBox.x, 0, 0.5);
    EXPECT_NEAR(barBox.bottom(), 0, 0.5);
    EXPECT_NEAR(barBox.width, 3 * W, 1);
    // Each page of the row holds its three foods; the paging buttons are on the first screen.
    const rt::Rect row = boxIn(*bar, "tools");
    const double page = row.width / 3;
    for (int n = 1; n <= 9; ++n) {
        const double x = at(*bar, "tools/tool" + std::to_string(n)).x() - row.x;
        EXPECT_EQ(int(x / page), (n - 1) / 3) << "food " << n;
    }
    for (const char* button : {"leftBtn", "rightBtn"}) {
        const rt::Rect b = boxIn(*bar, button);
        EXPECT_TRUE(b.x >= 0 && b.right() <= W && b.bottom() <= 0) << button;
    }
    for (const auto& [badge, food] : {std::pair{"getfree_mc6", "tool6"}, std::pair{"getfree_mc9", "tool9"}})
        EXPECT_TRUE(
            boxIn(*bar, std::string("tools/") + badge).intersects(boxIn(*bar, std::string("tools/") + food)))
            << badge;
    // The doctor stands at the bottom-left corner with her speech box on the screen.
    rt::Sprite screen;
    auto doctor = make("doctor");
    screen.addChild(doctor);
    doctor->setPosition(0, H);
    const rt::Rect speech = at(*doctor, "dialogBox").bounds(&screen);
    EXPECT_TRUE(speech.x >= 0 && speech.right() <= W && speech.y >= 0 && speech.bottom() <= H);
    const rt::Rect doc = doctor->bounds(&screen);
    EXPECT_TRUE(doc.x >= -0.5 && doc.bottom() <= H + 0.5);
    // The mask's origin is the middle of its cup; the wand's its left edge.
    const rt::Rect cup = boxIn(*make("oxygen"), "pzMc");
    EXPECT_NEAR(cup.center().x, 0, 1);
    EXPECT_NEAR(cup.center().y, 0, 1);
    const rt::Rect wand = make("scanningMc")->bounds(nullptr);
    EXPECT_NEAR(wand.x, 0, 0.5);
    EXPECT_GT(wand.width, 40);
    // The guide moves the hand's origin: its fingertip lies inside its box, which is square.
    const rt::Rect hand = make("handTip")->bounds(nullptr);
    EXPECT_TRUE(hand.contains({0, 0}));
    EXPECT_NEAR(hand.width, hand.height, 0.5);
    // All eight juicer slots share the opening, and each slot's box holds it.
    auto juicer = make("panel_3");
    const rt::Point opening = at(*juicer, "dirtys/dirty1_1").localToLocal({0, 0}, *juicer);
    for (int n = 1; n <= 8; ++n) {
        auto& slot = at(*juicer, "dirtys/dirty" + std::to_string(n) + "_1");
        const rt::Point o = slot.localToLocal({0, 0}, *juicer);
        EXPECT_NEAR(o.x, opening.x, 0.5);
        EXPECT_NEAR(o.y, opening.y, 0.5);
        EXPECT_TRUE(slot.bounds(juicer.get()).contains(o));
    }
    // Her mouth and the scan point lie on the mother.
    auto body = make("body1");
    const rt::Rect bodyBox = body->bounds(nullptr);
    for (const char* point : {"eatFood", "scannMc"}) {
        auto& o = at(*body, point);
        EXPECT_TRUE(bodyBox.contains({o.x(), o.y()})) << point;
    }
}

TEST_P(LevelArt, SoundsAreSoftAndTheTrackLoops) {
    for (const char* name :
         {"sound_readygo", "sound_ao", "sound_panel", "sound_YES_fx", "sound_over", "sound_bg"}) {
        SCOPED_TRACE(name);
        auto sound = pack_->sound(prefix(level_) + name);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->sampleRate, 44100);
        int peak = 0;
        for (auto s : sound->pcm()) peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 0.2 * 32767);
        EXPECT_LE(peak, 0.6 * 32767);
        if (std::string(name) == "sound_bg") {
            EXPECT_GT(sound->durationMs(), 10000);
            // Its end runs into its start without a click.
            EXPECT_LT(std::abs(int(sound->pcm().front()) - int(sound->pcm().back())), 0.05 * 32767);
        } else {
            EXPECT_LT(sound->durationMs(), 1500);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FourLevels, LevelArt, ::testing::Values(1, 2, 3, 4),
                         [](const auto& p) { return "Level" + std::to_string(p.param); });

}  // namespace
