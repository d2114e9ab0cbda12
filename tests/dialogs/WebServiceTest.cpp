/*
 * Tests InvokeWebService, which sends a request body with a method name to an address and returns
 * the answer. The answer passes through a temporary file in TMPDIR, and that file must be gone
 * after every call. The fixture points TMPDIR at its own folder and FilesIn lists what is there
 * with permission bits. The tests cover success, a unique private file per call even on a pinned
 * clock, failures raised as EWebServiceError, and a missing library or function that quietly gives
 * an empty answer.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/WebService.h"
#include "platform/DateTime.h"
#include "support/LoopbackHttpService.h"
#include "support/ProcessState.h"
#include "support/TempDir.h"

namespace qvn {
namespace {

using test::LoopbackHttpService;

// The files of a folder with their permission bits.
struct FileSeen {
    std::string name;
    unsigned mode;
};

// Lists the folder's entries without recursing, each with its permission bits.
std::vector<FileSeen> FilesIn(const std::filesystem::path& folder)
{
    std::vector<FileSeen> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // The stat result is not checked; the zeroed struct gives mode 0 if stat fails.
        struct stat st {};
        ::stat(entry.path().c_str(), &st);
        // The 0777 mask keeps only the permission bits and drops the file type.
        files.push_back({entry.path().filename().string(), static_cast<unsigned>(st.st_mode & 0777)});
    }
    return files;
}

// A fixed time makes every call in the test see the same millisecond.
TDateTime PinnedNow() { return TDateTime(EncodeDate(2026, 3, 4).Value + EncodeTime(5, 6, 7, 8).Value); }

class WebServiceTest : public ::testing::Test {
protected:
    test::TempDir temp_;
    // Answer files are created here, where FilesIn can see them.
    test::ScopedEnv tmpdir_{"TMPDIR", temp_.Folder()};
    LoopbackHttpService service_;
};

TEST_F(WebServiceTest, AnswerComesBackAndItsFileIsGone)
{
    service_.Answer({200, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Response><Status code=\"0\"/></Response>"});
    EXPECT_EQ(InvokeWebService(service_.Address(), "PORTAL.getAllUser", "<Request/>"),
              "<?xml version=\"1.0\" encoding=\"GB2312\"?><Response><Status code=\"0\"/></Response>");
    ASSERT_EQ(service_.Requests().size(), 1u);
    EXPECT_EQ(service_.Requests()[0].Method, "PORTAL.getAllUser");
    EXPECT_TRUE(FilesIn(temp_.Path()).empty());
}

TEST_F(WebServiceTest, EachCallHasItsOwnPrivateAnswerFileEvenWithinOneMillisecond)
{
    const test::ScopedClock clock(&PinnedNow);
    std::vector<FileSeen> seen;
    LoopbackHttpService::Reply reply{200, "<R/>"};
    // This runs while the service answers, so it catches the answer file while the call is still
    // in progress.
    reply.WhileAnswering = [&] {
        for (const FileSeen& f : FilesIn(temp_.Path())) seen.push_back(f);
    };
    service_.Answer(reply);
    InvokeWebService(service_.Address(), "M", "<R/>");
    InvokeWebService(service_.Address(), "M", "<R/>");
    // Two entries across two calls means exactly one file existed during each call.
    ASSERT_EQ(seen.size(), 2u);  // one file during each call, none left between
    // The clock is pinned, so the time alone cannot make the names differ.
    EXPECT_NE(seen[0].name, seen[1].name);
    for (const FileSeen& f : seen) {
        EXPECT_TRUE(f.name.starts_with("~Norvane_20260304050607008")) << f.name;
        EXPECT_TRUE(f.name.ends_with(".tmp")) << f.name;
        // Mode 0600 lets only the owner read and write the file.
        EXPECT_EQ(f.mode, 0600u) << f.name;
    }
    EXPECT_TRUE(FilesIn(temp_.Path()).empty());
}

TEST_F(WebServiceTest, FailuresRaiseWithTheLibrarysReasonAndLeaveNoFile)
{
    struct Case {
        const char* name;
        LoopbackHttpService::Reply reply;
        std::string address;
        const char* reasonPart;
    };
    const Case cases[] = {
        {"HTTP error", {503, "busy"}, service_.Address(), "503"},
        {"unreachable", {}, "http://127.0.0.1:1/ws", ""},
        {"slow", {200, "<R/>", "text/xml", true}, service_.Address(), ""},
    };
    for (const Case& c : cases) {
        service_.Answer(c.reply);
        try {
            // The short timeout turns the slow reply into an error quickly.
            InvokeWebService(c.address, "M", "<R/>", {.TimeoutMs = 200});
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EWebServiceError& e) {
            EXPECT_NE(e.Message().find(c.reasonPart), std::string::npos) << c.name << ": " << e.Message();
            EXPECT_FALSE(e.Message().empty()) << c.name;
        }
        // A failed call leaves no answer file behind either.
        EXPECT_TRUE(FilesIn(temp_.Path()).empty()) << c.name;
    }
}

TEST_F(WebServiceTest, MissingLibraryOrFunctionGivesAnEmptyAnswerQuietly)
{
    service_.Answer({200, "<R/>"});
    // The language library is there but has no web-service function.
    for (const char* library : {"NoSuchLibrary.dll", "Qvlanguage.dll"}) {
        EXPECT_EQ(InvokeWebService(service_.Address(), "M", "<R/>", {.LibraryName = library}), "") << library;
        EXPECT_TRUE(FilesIn(temp_.Path()).empty()) << library;
    }
    // Neither library sends a request to the service.
    EXPECT_TRUE(service_.Requests().empty());
}

}  // namespace
}  // namespace qvn
