// A writer killed in the middle of rewriting the store leaves the old value or the new one,
// never a broken store.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "data/IO.h"
#include "data/StorageFile.h"
#include "framework/data/StorageFixture.h"

namespace {

// Large enough that a rewrite takes a while, so a kill lands inside one.
Bytes payload(int generation) {
    return Bytes(512 * 1024, static_cast<std::uint8_t>(generation));
}

class CrashSafeWriteTest : public StorageTest, public ::testing::WithParamInterface<bool> {
  protected:
    // Starts a child that writes generation 1 and then calls rewrite(); the parent waits for the
    // child's signal byte and kills it at once.
    template <class Rewrite>
    void killWriterWhile(Rewrite rewrite) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            IO::writeData("big", payload(1));
            rewrite(pipeFds[1]);
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        char signalByte;
        ASSERT_EQ(::read(pipeFds[0], &signalByte, 1), 1);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status));
    }

    // Whatever generation survived, it is whole and nothing was reported damaged.
    int survivingGeneration() {
        useStorage(GetParam());
        Value v = IO::readData("big");
        EXPECT_TRUE(v.isBytes());
        if (!v.isBytes()) return -1;
        EXPECT_EQ(v.asBytes().size(), payload(0).size());
        EXPECT_EQ(v.asBytes(), payload(v.asBytes().front()));
        EXPECT_FALSE(errorMentions("damaged"));
        return v.asBytes().front();
    }
};

}  // namespace

TEST_P(CrashSafeWriteTest, KilledAtTheRiskyMomentsLeavesTheOldValue) {
    useStorage(GetParam());
    for (auto stage : {StorageFile::WriteStage::HalfWritten, StorageFile::WriteStage::BeforeRename}) {
        killWriterWhile([stage](int signalFd) {
            StorageFile::setWriteObserver([stage, signalFd](StorageFile::WriteStage now) {
                if (now != stage) return;
                char b = 1;
                (void)!::write(signalFd, &b, 1);
                ::pause();  // killed here
            });
            IO::writeData("big", payload(2));
        });
        EXPECT_EQ(survivingGeneration(), 1);
    }
}

TEST_P(CrashSafeWriteTest, KilledWhileRewritingInALoopLeavesAWholeValue) {
    useStorage(GetParam());
    killWriterWhile([](int signalFd) {
        for (int generation = 2;; ++generation) {
            IO::writeData("big", payload(generation % 250 + 1));
            if (generation == 3) {
                char b = 1;
                (void)!::write(signalFd, &b, 1);
            }
        }
    });
    EXPECT_GE(survivingGeneration(), 1);
    IO::writeData("big", payload(9));  // and the store goes on working
    useStorage(GetParam());
    EXPECT_EQ(IO::readData("big"), Value(payload(9)));
}

INSTANTIATE_TEST_SUITE_P(BothStores, CrashSafeWriteTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Encrypted" : "Shared"; });
