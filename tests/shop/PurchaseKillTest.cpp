// A purchase is on disk whole or not at all: a real process is killed with SIGKILL just before
// and just after the flush that follows a purchase, and the store it leaves is read back.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "core/SPrefs.h"
#include "prefs/PrefStore.h"
#include "shop/CharBuy.h"

namespace {

int reportFd = -1;
CharBuy::FlushMoment stopAt = CharBuy::FlushMoment::Before;

// In the child: tells the parent where it stands, then waits to be killed.
void stopHere(CharBuy::FlushMoment m) {
    if (m != stopAt) return;
    const char c = m == CharBuy::FlushMoment::Before ? 'b' : 'a';
    (void)!write(reportFd, &c, 1);
    for (;;) pause();
}

class PurchaseKillTest : public ShopFixture {};

TEST_F(PurchaseKillTest, AKilledProcessKeepsAPurchaseWholeOrNotAtAll) {
    struct Row {
        const char* what;
        int item;            // position to step to (0: none)
        const char* op;      // the button's operation
        SaveKey<int32_t> bought;  // the key the purchase sets
        int boughtValue;
        SaveKey<int32_t> worn;    // the wear key it sets (the bought key again for an upgrade)
        int wornValue;
        int price;
    };
    const Row rows[] = {
        {"sultan cap", 7, "Buy", SaveKeys::c4_pp, 1, SaveKeys::cap, 4, 45},
        {"red clothing", 2, "Buy", SaveKeys::rd_pp, 1, SaveKeys::char_, 2, 5},
        {"big sword 1", 13, "Buy", SaveKeys::m3_pp, 1, SaveKeys::mech, 3, 25},
        {"magnet upgrade", 0, "MagnetUp", SaveKeys::m_LvL, 1, SaveKeys::m_LvL, 1, 750},
    };
    constexpr int kPurse = 1000;
    for (const Row& r : rows) {
        for (const auto moment : {CharBuy::FlushMoment::Before, CharBuy::FlushMoment::After}) {
            const bool after = moment == CharBuy::FlushMoment::After;
            SCOPED_TRACE(std::string(r.what) + (after ? ", killed after the flush" : ", killed before the flush"));
            SPrefs::DeleteAll();
            SPrefs::SetInt(SaveKeys::acoin, kPurse);
            ASSERT_TRUE(PrefStore::save());
            PrefStore::close();  // the child opens the store file afresh
            loadShop();

            int fds[2];
            ASSERT_EQ(pipe(fds), 0);
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                close(fds[0]);
                reportFd = fds[1];
                stopAt = moment;
                PrefStore::open(saves.path());
                engine().runFrames(1);
                press("Shop", "Shoped");
                engine().runFrames(1);
                for (int i = 0; i < r.item; ++i) {
                    press("Shop", "AddRight");
                    engine().runFrames(1);
                }
                CharBuy::flushWatch = stopHere;
                press("Shop", r.op);
                _exit(3);  // the purchase never reached its flush
            }
            close(fds[1]);
            pollfd wait{fds[0], POLLIN, 0};
            ASSERT_EQ(poll(&wait, 1, 20000), 1) << "the child did not reach the flush";
            char where = 0;
            ASSERT_EQ(read(fds[0], &where, 1), 1) << "the child ended before the flush";
            EXPECT_EQ(where, after ? 'a' : 'b');
            kill(pid, SIGKILL);
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            close(fds[0]);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

            PrefStore::open(saves.path());
            if (after) {
                EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), kPurse - r.price);
                EXPECT_EQ(SPrefs::GetInt(r.bought), r.boughtValue);
                EXPECT_EQ(SPrefs::GetInt(r.worn), r.wornValue);
            } else {
                EXPECT_EQ(SPrefs::GetInt(SaveKeys::acoin), kPurse);
                EXPECT_FALSE(SPrefs::HasKey(r.bought));
                EXPECT_FALSE(SPrefs::HasKey(r.worn));
            }
        }
    }
}

}  // namespace
