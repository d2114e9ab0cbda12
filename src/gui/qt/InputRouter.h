#pragma once
// The person's input, into the model. One filter over the whole application
// takes the keyboard and mouse events of the backend's widgets before Qt
// acts on them and hands them to the same entry points the test robot
// drives: keystrokes through the model's key delivery (so key preview, F2,
// Enter moving on, accelerators and short-cuts behave as headless), typed
// characters (and what an input method composed) as character strokes
// whose survivors become the control's text, and clicks as the control's mouse messages after it took the focus
// (so exit checks run first and may keep the focus). Qt's own short-cuts
// never see these keys. Closing a window asks the form to close.
// After each input the backend brings the windows up to date.

#include <QObject>
#include <QPoint>

class QKeyEvent;
class QString;
class QMouseEvent;

namespace qvn {
class TWinControl;
}

namespace qvn::qt {

class TQtBackend;
class TQtPeer;

class TQtInputRouter : public QObject {
public:
    explicit TQtInputRouter(TQtBackend& backend) : backend_(backend) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Route(TQtPeer& peer, QWidget* receiver, QEvent* event);
    void Key(TQtPeer& peer, const QKeyEvent& event);
    // Character strokes to the control; the characters its handlers let
    // through go into its text when it takes text.
    void Type(TWinControl& target, const QString& text);
    static TWinControl* FocusTarget(TQtPeer& peer);
    static bool TakesText(const TWinControl& target);
    // False when Qt should see the event as well.
    bool Mouse(TQtPeer& peer, QWidget* receiver, const QMouseEvent& event);
    void Close(TQtPeer& peer);
    // A click into an edit that has the focus moves its caret to the click.
    static void PlaceCaret(TWinControl& control, QWidget* receiver, QPoint at);

    TQtBackend& backend_;
};

}  // namespace qvn::qt
