// The encrypted store failing for a run, losing or breaking its key, or running out of disk:
// nothing written is lost for good, nothing stored before is overwritten, nothing is left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>

#include "data/EncryptedStore.h"
#include "data/IO.h"
#include "data/SOL.h"
#include "data/StorageFile.h"
#include "framework/data/StorageFixture.h"

namespace fs = std::filesystem;

namespace {

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Names in the folder that a write left half done.
std::vector<std::string> temporaryFiles(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().extension() == ".tmp") found.push_back(entry.path().filename().string());
    return found;
}

// Runs body in a child process and returns its exit status (a kill shows as -signal).
int inChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

class StoreOutageTest : public StorageTest {
  protected:
    fs::path keyFile() const { return file(IO::KEY_FILE_NAME); }
    fs::path storeFile() const { return file(IO::ENCRYPTED_STORE_NAME); }
};

}  // namespace

// Three starts: healthy, encrypted store unavailable, healthy again, each writing a text and a
// flag of its own and the same "latest" key, and the second deleting a value of the first. Once
// the encrypted store is back every value reads back (but for what the outage itself destroyed),
// the newest "latest" wins, the delete holds, and the shared store is emptied.
TEST_F(StoreOutageTest, ValuesWrittenDuringAnOutageAreReadOnceTheEncryptedStoreIsBack) {
    using Step = std::function<void(const fs::path& folder)>;
    struct Outage {
        const char* name;
        Step begin, end;        // on the storage folder
        bool firstRunSurvives;  // false where the outage itself destroys what was stored
    };
    const Outage outages[] = {
        {"store file damaged",
         [](const fs::path& storage) { writeText(storage / IO::ENCRYPTED_STORE_NAME, "damaged"); },
         [](const fs::path&) {}, false},
        {"key file unreadable",
         [](const fs::path& storage) {
             fs::rename(storage / IO::KEY_FILE_NAME, storage / "key.saved");
             fs::create_directory(storage / IO::KEY_FILE_NAME);
         },
         [](const fs::path& storage) {
             fs::remove(storage / IO::KEY_FILE_NAME);
             fs::rename(storage / "key.saved", storage / IO::KEY_FILE_NAME);
         },
         true},
    };
    for (const Outage& outage : outages) {
        SCOPED_TRACE(outage.name);
        TempFolder own;
        StorageSettings settings;
        settings.folder = own.path();
        std::map<std::string, Value> expected;
        auto written = [](int run) {
            const std::string n = std::to_string(run);
            return std::map<std::string, Value>{
                {"text-" + n, "run " + n}, {"TIP__flag-" + n, true}, {"latest", "run " + n}};
        };
        auto write = [&](int run) {
            for (const auto& [key, value] : written(run)) {
                IO::writeData(key, value);
                expected[key] = value;
            }
        };
        auto readsBack = [](const std::map<std::string, Value>& values, const std::string& when) {
            for (const auto& [key, value] : values)
                EXPECT_EQ(IO::readData(key), value) << when << ": " << key;
        };
        auto readsBackEverything = [&](const std::string& when) { readsBack(expected, when); };

        IO::configure(settings);
        write(1);
        IO::writeData("deleted in run 2", "run 1");
        readsBackEverything("run 1");

        outage.begin(own.path());
        IO::configure(settings);
        if (!outage.firstRunSurvives) expected.clear();
        write(2);
        IO::deleteData("deleted in run 2");
        expected["deleted in run 2"] = Value();
        readsBack(written(2), "run 2");  // what the encrypted store holds waits for its return
        EXPECT_FALSE(SOL(IO::FILE_NAME, own.path()).entries().empty());  // the fallback took them

        outage.end(own.path());
        for (int run = 3; run <= 4; ++run) {
            IO::configure(settings);
            readsBackEverything("start of run " + std::to_string(run));
            EXPECT_TRUE(SOL(IO::FILE_NAME, own.path()).entries().empty());
            if (run == 3) write(3);
            readsBackEverything("run " + std::to_string(run));
        }
        EXPECT_EQ(IO::readData("latest"), Value("run 3"));
    }
}

// A key file that is there but holds no key (empty, short, too long) is kept aside and replaced,
// as a missing one is, and the entries sealed under it are kept aside too; the store then works
// at once and at every later start, with no further report.
TEST_F(StoreOutageTest, AKeyFileWithoutAKeyIsKeptAsideAndReplaced) {
    struct Case {
        const char* name;
        std::optional<std::string> key;  // none: no key file
    };
    const Case cases[] = {
        {"empty", ""}, {"short", "0123456789"}, {"too long", std::string(33, 'k')}, {"missing", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder own;
        StorageSettings settings;
        settings.folder = own.path();
        const fs::path key = own.path() / IO::KEY_FILE_NAME;
        IO::configure(settings);
        IO::writeData("old", 1);
        const Bytes oldStore = *StorageFile::read(own.path() / IO::ENCRYPTED_STORE_NAME, 1 << 20);

        fs::remove(key);
        if (c.key) writeText(key, *c.key);
        errors.clear();
        IO::configure(settings);
        IO::writeData("new", 2);
        EXPECT_EQ(IO::readData("new"), Value(2));
        EXPECT_TRUE(IO::readData("old").isNull());
        EXPECT_TRUE(SOL(IO::FILE_NAME, own.path()).entries().empty());  // the encrypted store took it
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_EQ(
            StorageFile::read(own.path() / (std::string(IO::ENCRYPTED_STORE_NAME) + ".damaged-1"), 1 << 20),
            oldStore);
        const fs::path keyAside = own.path() / (std::string(IO::KEY_FILE_NAME) + ".damaged-1");
        EXPECT_EQ(fs::exists(keyAside), c.key.has_value());
        if (c.key) {
            EXPECT_EQ(readText(keyAside), *c.key);
        }
        struct stat st {};
        ASSERT_EQ(::stat(key.c_str(), &st), 0);
        EXPECT_EQ(st.st_size, static_cast<off_t>(EncryptedStore::KEY_BYTES));
        EXPECT_EQ(st.st_mode & 0777, 0600u);

        errors.clear();
        IO::configure(settings);
        EXPECT_EQ(IO::readData("new"), Value(2));
        EXPECT_TRUE(errors.empty());
        EXPECT_TRUE(temporaryFiles(own.path()).empty());
    }
}

// A run killed while it makes the key leaves no key or the whole key, never part of one: the
// next start has a working store that keeps its values, and nothing half written stays behind.
TEST_F(StoreOutageTest, ARunKilledWhileMakingTheKeyLeavesNoPartOfOne) {
    for (auto stage : {StorageFile::WriteStage::HalfWritten, StorageFile::WriteStage::BeforeRename}) {
        TempFolder own;
        StorageSettings settings;
        settings.folder = own.path();
        IO::configure(settings);
        int status = inChild([stage] {
            StorageFile::setWriteObserver([stage](StorageFile::WriteStage now) {
                if (now == stage) ::raise(SIGKILL);
            });
            IO::writeData("k", 1);  // the first use makes the key
            return 0;
        });
        ASSERT_EQ(status, -SIGKILL);
        EXPECT_FALSE(fs::exists(own.path() / IO::KEY_FILE_NAME));

        errors.clear();
        IO::configure(settings);
        IO::writeData("k", 2);
        IO::configure(settings);
        EXPECT_EQ(IO::readData("k"), Value(2));
        EXPECT_TRUE(SOL(IO::FILE_NAME, own.path()).entries().empty());
        EXPECT_TRUE(errors.empty());
        EXPECT_TRUE(temporaryFiles(own.path()).empty());
    }
}

// A full disk (a file-size limit in a child run): the writes that do not fit fail and leave no
// temporary file, what was stored before stays, and a value the encrypted store could not take
// but the smaller shared store could is read back in that run and moved over at the next start.
TEST_F(StoreOutageTest, AFullDiskLeavesNoTemporaryFileAndLosesNothingStoredBefore) {
    const Bytes big(256 * 1024, 7);
    IO::writeData("big", big);
    IO::writeData("before", "kept");
    useStorage();
    int status = inChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{128 * 1024, 128 * 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        IO::writeData("huge", Bytes(512 * 1024, 9));  // fits neither store
        IO::writeData("flag", true);                  // the encrypted store is too large now
        if (IO::readData("flag") != Value(true)) return 11;
        if (!IO::readData("huge").isNull()) return 12;
        if (IO::readData("before") != Value("kept")) return 13;
        return temporaryFiles(folder.path()).empty() ? 0 : 14;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(temporaryFiles(folder.path()).empty());

    useStorage();
    EXPECT_EQ(IO::readData("flag"), Value(true));
    EXPECT_EQ(IO::readData("before"), Value("kept"));
    EXPECT_EQ(IO::readData("big"), Value(big));
    EXPECT_TRUE(IO::readData("huge").isNull());
    EXPECT_TRUE(SOL(IO::FILE_NAME, folder.path()).entries().empty());
}
