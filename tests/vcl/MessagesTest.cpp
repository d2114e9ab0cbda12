/*
 * Tests the application's message queue with TListener windows that log each message they handle
 * into the fixture's log. A sent message runs at once and returns the handler's result. A posted
 * message waits until the robot drains the queue. The tests cover delivery order, the cap that
 * stops endless reposting, messages dropped for freed handles, and move and size notices. They
 * also cover how an exception escaping a click handler becomes an error dialog, stays silent for
 * EAbort, or goes to an installed exception handler.
 */
#include <gtest/gtest.h>

#include "VclTestKit.h"
#include "support/ProcessState.h"

namespace qvn::test {
namespace {

// Offset from WM_USER, the start of the range Windows leaves to applications for their own
// messages.
constexpr UINT QVM_PING = WM_USER + 10;

// A window that records the messages it handles and can re-post one.
class TListener : public TWinControl {
public:
    TListener(std::vector<std::string>* log, const std::string& name) : TWinControl(nullptr), log_(log) { SetName(name); }
    WPARAM repostBelow = 0;  // re-posts with WParam + 1 while WParam is below this

protected:
    void Dispatch(TMessage& m) override
    {
        switch (m.Msg) {
        case QVM_PING:
            log_->push_back(Name() + " ping " + std::to_string(m.WParam) + "," + std::to_string(m.LParam));
            // Posting rather than sending puts the next ping behind anything already queued. For
            // example, with repostBelow 4, ping 3 posts ping 4.
            if (m.WParam < repostBelow) Application->PostMessage(Handle(), QVM_PING, m.WParam + 1, 0);
            // SendMessage returns this value, which the first test checks as 7.
            m.Result = 7;
            return;
        case WM_MOVE:
            log_->push_back(Name() + " move " + std::to_string(PointParamX(m.LParam)) + "," + std::to_string(PointParamY(m.LParam)));
            return;
        case WM_SIZE:
            log_->push_back(Name() + " size " + std::to_string(PointParamX(m.LParam)) + "," + std::to_string(PointParamY(m.LParam)));
            return;
        // All other messages go to the base class, so the window still handles the standard ones.
        default: TWinControl::Dispatch(m);
        }
    }

private:
    std::vector<std::string>* log_;
};

using MessagesTest = VclTest;

TEST_F(MessagesTest, PostedMessagesArriveInOrderWhenTheQueueIsProcessed)
{
    TListener a(&log, "a"), b(&log, "b");
    EXPECT_EQ(Application->SendMessage(a.Handle(), QVM_PING, 1, 2), 7);
    Application->PostMessage(b.Handle(), QVM_PING, 2, 0);
    Application->PostMessage(a.Handle(), QVM_PING, 3, 0);
    // Only the sent ping has run; both posted pings are still queued.
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(Application->PendingMessagesFor(a.Handle()), 1u);
    a.repostBelow = 4;  // a message posted while draining is delivered in the same drain
    // The drain returns how many messages it delivered: b ping 2, a ping 3 and the ping 4 that a
    // ping 3 reposted, so 3. The sent ping was never queued.
    EXPECT_EQ(robot.ProcessMessages(), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"a ping 1,2", "b ping 2,0", "a ping 3,0", "a ping 4,0"}));
    // The queue is empty, so HandleMessage has nothing to take and answers false.
    EXPECT_FALSE(Application->HandleMessage());
}

TEST_F(MessagesTest, AHandlerThatKeepsRepostingCannotHangTheDrain)
{
    TListener a(&log, "a");
    // With all bits set, every WParam is below the limit, so each ping reposts another.
    a.repostBelow = ~WPARAM{0};
    Application->PostMessage(a.Handle(), QVM_PING, 0, 0);
    // The drain stops after kMaxMessagesPerDrain deliveries and leaves the last repost in the
    // queue.
    EXPECT_EQ(robot.ProcessMessages(), TApplication::kMaxMessagesPerDrain);
    EXPECT_EQ(Application->PendingMessages(), 1u);
    a.repostBelow = 0;
    robot.ProcessMessages();
    EXPECT_EQ(Application->PendingMessages(), 0u);
}

TEST_F(MessagesTest, MessagesToAFreedWindowAreDropped)
{
    auto* a = new TListener(&log, "a");
    const HWND h = a->Handle();
    EXPECT_TRUE(a->HandleAllocated());
    Application->PostMessage(h, QVM_PING, 1, 0);
    // Deleting the window also removes its pending ping from the queue.
    delete a;
    EXPECT_EQ(Application->PendingMessages(), 0u);
    EXPECT_FALSE(Application->PostMessage(h, QVM_PING, 2, 0));
    EXPECT_EQ(Application->SendMessage(h, QVM_PING, 3, 0), 0);
    EXPECT_FALSE(Application->PostMessage(0, QVM_PING));
    robot.ProcessMessages();
    EXPECT_TRUE(log.empty());
    TListener b(&log, "b");
    EXPECT_NE(b.Handle(), h);  // handles are never reused
}

TEST_F(MessagesTest, AWindowHearsOfItsOwnMovesAndSizes)
{
    TListener a(&log, "a");
    a.SetBounds(1, 2, 30, 40);  // no handle yet: nothing to tell
    EXPECT_TRUE(log.empty());
    a.HandleNeeded();
    a.SetBounds(5, 6, 30, 40);
    a.SetWidth(50);
    // SetBounds keeps the old size, so only a move is reported. SetWidth keeps the position, so
    // only a size is reported.
    EXPECT_EQ(log, (std::vector<std::string>{"a move 5,6", "a size 50,40"}));
}

TEST_F(MessagesTest, ExceptionsEscapingAHandlerAreShownAsAnErrorBoxAndAbortIsSilent)
{
    TForm* form = NewShownForm("frm");
    auto* btn = new TTestButton(form, form, "btn");
    btn->OnClick = TNotifyEvent::From([](TObject*) { throw EConvertError("'x' is not a valid integer value"); });
    test::ScopedApplicationTitle title("Job");
    // The expected dialog text ends with a full stop that the exception message does not have.
    robot.ExpectErrorDialog("'x' is not a valid integer value.");
    robot.Click(btn);
    ASSERT_NE(robot.LastDialog(), nullptr);
    EXPECT_EQ(robot.LastDialog()->DlgType, mtError);
    EXPECT_EQ(robot.LastDialog()->Text, "'x' is not a valid integer value.");
    EXPECT_EQ(robot.LastDialog()->Caption, "Job");
    btn->OnClick = TNotifyEvent::From([](TObject*) { throw EAbort("quiet"); });
    robot.Click(btn);
    // EAbort shows no dialog, so the count stays at one.
    EXPECT_EQ(robot.Dialogs().size(), 1u);
    std::string seen;
    // Once a handler is installed, the exception goes to it instead of to a dialog.
    test::ScopedExceptionHandler handler(TExceptionEvent::From([&](TObject*, const std::exception& e) { seen = e.what(); }));
    btn->OnClick = TNotifyEvent::From([](TObject*) { throw Exception("boom"); });
    robot.Click(btn);
    EXPECT_EQ(seen, "boom");
    EXPECT_EQ(robot.Dialogs().size(), 1u);
}

}  // namespace
}  // namespace qvn::test
