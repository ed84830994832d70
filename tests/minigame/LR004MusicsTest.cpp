// The mini game's sound registry: one per load of the module, a second one refused, and the
// module's five sounds registered as copies of its own under their names.
#include <gtest/gtest.h>

#include <stdexcept>

#include "LR004Art.h"
#include "LR004Musics.h"
#include "game/ModuleLoader.h"
#include "game/ModuleSpace.h"
#include "rt/art_pack.h"
#include "rt/sound.h"

namespace {

// Each test opens the pack afresh and makes its own loads from it with ModuleSpace::create.
// Whichever load a Scope names is the one LR004Musics::instance() answers for, so the tests switch
// registries by switching scopes.
class LR004MusicsTest : public ::testing::Test {
  protected:
    // The sound library is one shared instance, so sounds left in it would still be found by the
    // next test's lookups.
    ~LR004MusicsTest() override { rt::SoundLibrary::instance().clear(); }
    std::shared_ptr<const rt::ArtPack> pack =
        ModuleLoader::openPack(std::string(GAME_SWFS_DIR) + "/" + lr004_art::kPackFile);
};

TEST_F(LR004MusicsTest, OnePerLoadAndASecondIsRefused) {
    auto load = ModuleSpace::create(lr004_art::kDocumentClass, pack);
    auto nextLoad = ModuleSpace::create(lr004_art::kDocumentClass, pack);
    // Kept outside the scope so that the next load's registry can be compared with it.
    LR004Musics* first = nullptr;
    {
        ModuleSpace::Scope scope(*load);
        first = &LR004Musics::instance();
        EXPECT_EQ(&LR004Musics::instance(), first);
        // Constructing directly must throw while the load already has its registry; reaching
        // ADD_FAILURE means it did not. The message text is checked too, so rewording it breaks
        // this test.
        try {
            LR004Musics second;
            ADD_FAILURE() << "a second registry was made";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "Please use the static instance property.");
        }
        EXPECT_EQ(&LR004Musics::instance(), first);
    }
    {
        ModuleSpace::Scope scope(*nextLoad);
        // Both loads are still running here, as they end only below, so two registries exist side
        // by side.
        EXPECT_NE(&LR004Musics::instance(), first);
    }
    load->end();
    nextLoad->end();
}

TEST_F(LR004MusicsTest, RegistersItsSoundsAsCopiesEveryTime) {
    auto load = ModuleSpace::create(lr004_art::kDocumentClass, pack);
    ModuleSpace::Scope scope(*load);
    auto& library = rt::SoundLibrary::instance();
    LR004Musics::instance().initMusics();
    // Holding the first sounds keeps them alive, so a replacement cannot reuse an old address and
    // pass for the same object.
    std::map<std::string, std::shared_ptr<const rt::SoundData>> registered;
    for (const char* name : {LR004Musics::FX_AO, LR004Musics::FX_PENG, LR004Musics::FX_BI,
                             LR004Musics::FX_READY_GO, LR004Musics::FX_BG_SOUND}) {
        SCOPED_TRACE(name);
        auto sound = library.get(name);
        // Stops the test here on a missing sound, since it is dereferenced below.
        ASSERT_NE(sound, nullptr);
        EXPECT_NE(sound, pack->sound(name));  // a sound object of its own
        EXPECT_EQ(sound->pcm(), pack->sound(name)->pcm());
        registered[name] = sound;
    }
    LR004Musics::instance().initMusics();
    for (auto& [name, sound] : registered) EXPECT_NE(library.get(name), sound) << name;  // replaced
    load->end();
}

TEST_F(LR004MusicsTest, AnEndedLoadTakesItsSoundsOutAndLeavesANewerLoadsInPlace) {
    const char* names[] = {LR004Musics::FX_AO, LR004Musics::FX_PENG, LR004Musics::FX_BI,
                           LR004Musics::FX_READY_GO, LR004Musics::FX_BG_SOUND};
    auto& library = rt::SoundLibrary::instance();
    auto played = ModuleSpace::create(lr004_art::kDocumentClass, pack);
    auto playedAgain = ModuleSpace::create(lr004_art::kDocumentClass, pack);
    {
        ModuleSpace::Scope scope(*played);
        LR004Musics::instance().initMusics();
    }
    {
        ModuleSpace::Scope scope(*playedAgain);
        LR004Musics::instance().initMusics();
    }
    // The older load ends first, when the five names already belong to the newer one. Removing by
    // name alone would empty the library here.
    played->end();
    for (const char* name : names) EXPECT_NE(library.get(name), nullptr) << name;  // the newer load's
    playedAgain->end();
    for (const char* name : names) EXPECT_EQ(library.get(name), nullptr) << name;
}

TEST_F(LR004MusicsTest, WithoutTheModulesArtThereIsNothingToRegister) {
    auto load = ModuleSpace::create(lr004_art::kDocumentClass, nullptr);
    ModuleSpace::Scope scope(*load);
    // A load can be created with a null pack; the failure comes only when the sounds are asked
    // for.
    EXPECT_THROW(LR004Musics::instance().initMusics(), std::logic_error);
    load->end();
}

}  // namespace
