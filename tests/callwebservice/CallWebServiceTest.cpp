/*
 * Tests CallWebServiceFx against a loopback HTTP service. Each call posts a request body to an
 * address with a method name and writes the answer into a file. It returns a status code and fills
 * a caller-sized error buffer. The fixture pins the process code page to GBK unless a case sets
 * another, and gives each test a temporary folder for the answer file. Its service records every
 * request and replies as scripted. Tests cover the request on the wire, conversion of the answer
 * into the client code page under a matching declaration, and each failure code.
 */
#include <gtest/gtest.h>

#include <string>

#include "CallWebService.h"
#include "platform/CodePage.h"
#include "support/LoopbackHttpService.h"
#include "support/ProcessState.h"
#include "support/TempDir.h"

namespace qvn {
namespace {

using test::LoopbackHttpService;

struct CallResult {
    int code;
    std::string error;
    std::string answer;  // the answer file's bytes
};

class CallWebServiceTest : public ::testing::Test {
protected:
    // Creates the answer file empty beforehand, so an empty read after a failure shows the call
    // did not write to it.
    CallResult Call(const std::string& address, const std::string& request = "<Request/>",
                    const std::string& method = "PORTAL.getAllUser", long timeoutMs = 0)
    {
        const std::string file = dir_.Write("answer.tmp", "");
        char error[256];
        const int code = CallWebServiceFx(address.c_str(), method.c_str(), request.c_str(), file.c_str(), timeoutMs,
                                          error, sizeof error);
        return {code, error, dir_.Read("answer.tmp")};
    }
    // Scripts one reply, then calls the service with the default request, method and timeout.
    CallResult Answered(LoopbackHttpService::Reply reply)
    {
        service_.Answer(std::move(reply));
        return Call(service_.Address());
    }

    // Lives for the whole test, and cases change it through Set. The code page decides both the
    // encoding and the declaration written into the answer file.
    test::ScopedProcessCodePage codePage_{CP_GBK};
    test::TempDir dir_;
    LoopbackHttpService service_;
};

TEST_F(CallWebServiceTest, PostsTheRequestAsUtf8WithTheMethodInAHeader)
{
    service_.Answer({200, "<Response/>"});
    // 张三 in GBK, under a declaration that already says UTF-8 (as the portal request does).
    const std::string request = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Request user=\"\xD5\xC5\xC8\xFD\"/>";
    const CallResult result = Call(service_.Address(), request);
    ASSERT_EQ(result.code, CWS_OK) << result.error;
    EXPECT_EQ(result.error, "");
    ASSERT_EQ(service_.Requests().size(), 1u);
    // The request goes to the path "/ws" with the method in a header. Its body is converted from
    // the process code page to UTF-8, and the UTF-8 declaration is left unchanged.
    const auto received = service_.Requests()[0];
    EXPECT_EQ(received.Path, "/ws");
    EXPECT_EQ(received.Method, "PORTAL.getAllUser");
    EXPECT_EQ(received.ContentType, "text/xml; charset=UTF-8");
    EXPECT_EQ(received.Body, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Request user=\"\xE5\xBC\xA0\xE4\xB8\x89\"/>");

    // A request declaring another encoding is sent as what it is now.
    ASSERT_EQ(Call(service_.Address(), "<?xml version=\"1.0\" encoding=\"GB2312\"?><R/>").code, CWS_OK);
    // The declaration is rewritten to UTF-8 to match the converted body.
    EXPECT_EQ(service_.Requests()[1].Body, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><R/>");
}

// One answer scenario: the client code page, the reply body and content type, and the exact bytes
// expected in the answer file.
struct AnswerCase {
    const char* name;
    int codePage;
    std::string body;
    std::string contentType;
    std::string file;
};

TEST_F(CallWebServiceTest, AnswerIsWrittenInTheClientCodePageUnderAMatchingDeclaration)
{
    const std::string utf8Zhang = "\xE5\xBC\xA0\xE4\xB8\x89";  // 张三
    // The source encoding comes from the declaration, else from the transport charset, else from a
    // byte-order mark. Each XML answer gets the client's declaration: "GB2312" for GBK and "Big5"
    // for Big5. A character the client page lacks becomes a numeric character reference. A body
    // that is not XML, and an empty body, are written unchanged.
    const AnswerCase cases[] = {
        {"UTF-8 declared", CP_GBK, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><R n=\"" + utf8Zhang + "\"/>",
         "text/xml", "<?xml version=\"1.0\" encoding=\"GB2312\"?><R n=\"\xD5\xC5\xC8\xFD\"/>"},
        {"no declaration, charset from the transport", CP_GBK, "<R n=\"\xD5\xC5\xC8\xFD\"/>", "text/xml; charset=GBK",
         "<?xml version=\"1.0\" encoding=\"GB2312\"?><R n=\"\xD5\xC5\xC8\xFD\"/>"},
        {"declaration without encoding, UTF-8 with BOM", CP_GBK,
         "\xEF\xBB\xBF<?xml version=\"1.0\"?><R n=\"" + utf8Zhang + "\"/>", "text/xml",
         "<?xml version=\"1.0\" encoding=\"GB2312\"?><R n=\"\xD5\xC5\xC8\xFD\"/>"},
        {"UTF-16 with BOM", CP_GBK, std::string("\xFF\xFE<\0R\0/\0>\0", 10), "application/xml",
         "<?xml version=\"1.0\" encoding=\"GB2312\"?><R/>"},
        {"a character GBK lacks", CP_GBK, "<R n=\"\xF0\x9F\x98\x80\"/>", "text/xml",
         "<?xml version=\"1.0\" encoding=\"GB2312\"?><R n=\"&#128512;\"/>"},
        {"Big5 client", CP_BIG5, "<?xml version=\"1.0\" encoding=\"utf-8\"?><R n=\"\xE5\xBC\xB5\xE4\xB8\x89\"/>",
         "text/xml", "<?xml version=\"1.0\" encoding=\"Big5\"?><R n=\"\xB1\x69\xA4\x54\"/>"},
        {"not XML", CP_GBK, "OK", "text/plain", "OK"},
        {"empty", CP_GBK, "", "text/xml", ""},
    };
    for (const AnswerCase& c : cases) {
        // The code page keeps whatever value the last case set, so every case sets its own.
        codePage_.Set(c.codePage);
        const CallResult result = Answered({200, c.body, c.contentType});
        EXPECT_EQ(result.code, CWS_OK) << c.name << ": " << result.error;
        EXPECT_EQ(result.answer, c.file) << c.name;
    }
}

TEST_F(CallWebServiceTest, FailuresComeBackAsCodeAndReasonAndLeaveTheFileAlone)
{
    struct Case {
        const char* name;
        std::string address;
        std::string method;
        int code;
        const char* reasonPart;
    };
    // Only the first case reaches the service and receives this 500 reply; the rest fail before
    // any request.
    service_.Answer({500, "<Fault/>"});
    // Nothing listens on port 1 of the loopback address. The argument errors name the bad
    // argument, "address" or "method", in the reason. A method containing CR LF is refused before
    // anything is sent.
    const Case cases[] = {
        {"HTTP error", service_.Address(), "M", CWS_HTTP_ERROR, "500"},
        {"nobody listening", "http://127.0.0.1:1/ws", "M", CWS_UNREACHABLE, ""},
        {"no address", "", "M", CWS_BAD_ARGUMENT, "address"},
        {"not http", "file:///etc/hostname", "M", CWS_BAD_ARGUMENT, ""},
        {"header injection", service_.Address(), "M\r\nX-Evil: 1", CWS_BAD_ARGUMENT, "method"},
        {"no method", service_.Address(), "", CWS_BAD_ARGUMENT, "method"},
    };
    for (const Case& c : cases) {
        const CallResult result = Call(c.address, "<R/>", c.method);
        EXPECT_EQ(result.code, c.code) << c.name << ": " << result.error;
        EXPECT_NE(result.error.find(c.reasonPart), std::string::npos) << c.name << ": " << result.error;
        // An empty reasonPart matches any text in the check above, so this check separately
        // requires a reason to be given.
        EXPECT_FALSE(result.error.empty()) << c.name;
        EXPECT_EQ(result.answer, "") << c.name;
    }
    EXPECT_EQ(service_.Requests().size(), 1u);  // only the well-formed call reached the service
}

TEST_F(CallWebServiceTest, ASlowServiceRunsIntoTheTimeLimit)
{
    // The fourth field makes the service slow, so the 200 ms limit expires first and nothing is
    // written.
    service_.Answer({200, "<R/>", "text/xml", true});
    const CallResult result = Call(service_.Address(), "<R/>", "M", 200);
    EXPECT_EQ(result.code, CWS_TIMEOUT) << result.error;
    EXPECT_EQ(result.answer, "");
}

TEST_F(CallWebServiceTest, BadAnswersAndBadArgumentsAreRefused)
{
    // An answer beyond the limit.
    CallResult result = Answered({200, std::string(webservice::kMaxAnswerBytes + 1, 'x'), "text/plain"});
    EXPECT_EQ(result.code, CWS_ANSWER_TOO_LARGE) << result.error;
    EXPECT_EQ(result.answer, "");
    // Bytes that are not what the declaration names.
    result = Answered({200, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><R n=\"\xFF\xFE\xFD\"/>"});
    EXPECT_EQ(result.code, CWS_TRANSPORT);
    // An answer file that cannot be written.
    service_.Answer({200, "<R/>"});
    // An 8-byte buffer holds seven characters plus the terminator, so the reason is cut to "Cannot
    // ".
    char error[8];
    EXPECT_EQ(CallWebServiceFx(service_.Address().c_str(), "M", "<R/>", (dir_.Folder() + "no/such/folder/a.tmp").c_str(),
                               0, error, sizeof error),
              CWS_ANSWER_FILE);
    EXPECT_EQ(std::string(error), "Cannot ");  // cut to the buffer, terminated
    // Null arguments and no error buffer do not crash.
    EXPECT_EQ(CallWebServiceFx(nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0), CWS_BAD_ARGUMENT);
    // A null request with a zero-size buffer is also refused as a bad argument.
    EXPECT_EQ(CallWebServiceFx(service_.Address().c_str(), "M", nullptr, nullptr, 0, error, 0), CWS_BAD_ARGUMENT);
}

}  // namespace
}  // namespace qvn
