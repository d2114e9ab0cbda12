/*
 * Builds the options form that batch forms extend. It has a run-mode group of three radio buttons
 * over a panel of date and time fields, notify controls in the full edition only, and an alarm
 * group shown only in the basic edition. The button row holds a period button, a hidden second OK,
 * and a narrow arrow button with a two-item popup menu; a hidden period tab sheet is added as
 * well. FormCreate sets the OK-menu flags, FormShow places the arrow button beside OK when
 * showOkMenu_ is set, and FormDestroy drops the rule list after the base clean-up.
 */
#include "batch/BaseOpt.h"

#include "controls/BitCheckBox.h"
#include "controls/ExtPageControl.h"
#include "controls/GSpeedButton.h"
#include "controls/QvRadioButton.h"
#include "controls/QvSpinEdit.h"
#include "form/MakeComponent.h"
#include "platform/Edition.h"
#include "vcl/BitBtn.h"
#include "vcl/Bitmap.h"
#include "vcl/Button.h"
#include "vcl/Colors.h"
#include "vcl/GroupBox.h"
#include "vcl/Label.h"
#include "vcl/MaskEdit.h"
#include "vcl/Menus.h"
#include "vcl/PageControl.h"
#include "vcl/Panel.h"
#include "vcl/SpeedButton.h"
#include "vcl/Strings.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TfrmBaseOpt, TfrmBaseGene)

namespace {

// The narrow button beside OK shows by its arrow that it opens a menu: a
// black triangle pointing down, on the transparent colour.
void DrawDownArrow(TBitmap& arrow)
{
    // Row y is black for x from y up to, but not including, 7 - y. That gives rows of 7, 5, 3 and
    // 1 pixels (x 0..6, 1..5, 2..4, 3), which form the downward triangle.
    constexpr int kWidth = 7;
    constexpr int kHeight = 4;
    arrow.SetSize(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) arrow.SetPixel(x, y, x >= y && x < kWidth - y ? clBlack : clFuchsia);
    // Fuchsia fills the rest and is made transparent, so only the triangle shows on the button.
    arrow.SetTransparentColor(clFuchsia);
}

TQvSpinEdit* MakeTimeSpin(TComponent* owner, TWinControl* parent, const char* name, int max, const char* hint)
{
    auto* spin = MakeComponent<TQvSpinEdit>(owner, parent, name);
    spin->SetMinValue(0);
    spin->SetMaxValue(max);
    // Two characters suffice, since the largest maximum passed here is 59.
    spin->SetMaxLength(2);
    spin->SetHint(hint);
    spin->SetWidth(34);
    spin->SetText("0");
    return spin;
}

}  // namespace

TfrmBaseOpt::TfrmBaseOpt(TComponent* owner) : TfrmBaseGene(owner)
{
    SetName("frmBaseOpt");
    BuildRunModeGroup();
    BuildNotifyControls();
    BuildAlarmGroup();
    BuildOkButtons();

    // The sheet is created without a parent, then attached to pgOption as a page whose tab stays
    // hidden.
    tsPeriodOption = MakeComponent<TTabSheet>(this, nullptr, "tsPeriodOption");
    tsPeriodOption->SetPageControl(pgOption);
    tsPeriodOption->SetCaption("周期性设置");
    tsPeriodOption->SetTabVisible(false);
    BuildPeriodPage();

    OnDestroy = TNotifyEvent::Of<&TfrmBaseOpt::FormDestroy>(this);
}

TfrmBaseOpt::~TfrmBaseOpt() = default;

void TfrmBaseOpt::BuildRunModeGroup()
{
    grpGenTime = MakeComponent<TGroupBox>(this, tsOption2, "grpGenTime");
    grpGenTime->SetCaption("生成时间");
    // button points at the form's own field, so the loop below fills rdoRealTime, rdoQueue and
    // rdoExceptTime.
    struct Mode {
        TQvRadioButton** button;
        const char* name;
        const char* caption;
        const char* hint;
        TNotifyEvent handler;
    };
    // Real-time and queue share one handler; only the fixed-time choice has its own.
    const Mode modes[] = {
        {&rdoRealTime, "rdoRealTime", "实时生成信息", "信息需要立即生成", TNotifyEvent::Of<&TfrmBaseOpt::rdoQueueClick>(this)},
        {&rdoQueue, "rdoQueue", "放入工作队列", "排入工作队列等候运行", TNotifyEvent::Of<&TfrmBaseOpt::rdoQueueClick>(this)},
        {&rdoExceptTime, "rdoExceptTime", "在下列时间生成信息", "按设置时间生成报表",
         TNotifyEvent::Of<&TfrmBaseOpt::rdoExceptTimeClick>(this)},
    };
    for (const Mode& m : modes) {
        *m.button = MakeComponent<TQvRadioButton>(this, grpGenTime, m.name);
        (*m.button)->SetCaption(m.caption);
        (*m.button)->SetHint(m.hint);
        (*m.button)->SetWidth(200);
    }
    // Checked before the handlers are in place: the run-time panel does not exist yet.
    rdoQueue->SetChecked(true);
    for (const Mode& m : modes) (*m.button)->OnClick = m.handler;

    pnlTime = MakeComponent<TPanel>(this, grpGenTime, "pnlTime");
    pnlTime->SetCaption("");
    // The time panel starts disabled, with the queue mode checked above.
    pnlTime->SetEnabled(false);
    edDate = MakeComponent<TMaskEdit>(this, pnlTime, "edDate");
    edDate->SetHint("[F2]日期快手");
    edDate->SetWidth(85);
    edDate->SetText("");
    edDate->OnEnter = TNotifyEvent::Of<&TfrmBaseOpt::edDateEnter>(this);
    edDate->OnExit = TNotifyEvent::Of<&TfrmBaseOpt::edDateExit>(this);
    btnDate = MakeComponent<TF2Button>(this, pnlTime, "btnDate");
    btnDate->SetHint("日期快手");
    btnDate->SetGlyphIndex(9);
    btnDate->SetF2Control(edDate);
    edHour = MakeTimeSpin(this, pnlTime, "edHour", 23, "时间: 时");
    edMin = MakeTimeSpin(this, pnlTime, "edMin", 59, "时间: 分");
    edSec = MakeTimeSpin(this, pnlTime, "edSec", 59, "时间: 秒");
    lblHour = MakeComponent<TLabel>(this, pnlTime, "lblHour");
    lblHour->SetCaption("时");
    lblMin = MakeComponent<TLabel>(this, pnlTime, "lblMin");
    lblMin->SetCaption("分");
    lblSec = MakeComponent<TLabel>(this, pnlTime, "lblSec");
    lblSec->SetCaption("秒");
}

void TfrmBaseOpt::BuildNotifyControls()
{
    // The basic edition creates neither notify control.
    if constexpr (kBasicEdition) return;
    chkNotify = MakeComponent<TBitCheckBox>(this, tsOption2, "chkNotify");
    chkNotify->SetCaption("完成后通知");
    chkNotify->SetWidth(95);
    chkNotify->OnClick = TNotifyEvent::Of<&TfrmBaseOpt::chkNotifyClick>(this);
    btnNotify = MakeComponent<TF2Button>(this, tsOption2, "btnNotify");
    btnNotify->SetHint("选择需要通知的用户");
    btnNotify->SetGlyphIndex(39);
    btnNotify->SetEnabled(false);
    btnNotify->OnClick = TNotifyEvent::Of<&TfrmBaseOpt::btnNotifyClick>(this);
}

void TfrmBaseOpt::BuildAlarmGroup()
{
    grpAlarm = MakeComponent<TGroupBox>(this, tsOption2, "grpAlarm");
    grpAlarm->SetCaption("通知方式");
    grpAlarm->SetBounds(7, 150, 113, 51);
    chkAlarm = MakeComponent<TBitCheckBox>(this, grpAlarm, "chkAlarm");
    chkAlarm->SetCaption("显示讯息");
    chkAlarm->SetBounds(8, 14, 97, 17);
    chkQvPager = MakeComponent<TBitCheckBox>(this, grpAlarm, "chkQvPager");
    chkQvPager->SetCaption("B.B.CALL");
    chkQvPager->SetBounds(8, 30, 97, 17);
    // Shown only in the basic edition.
    grpAlarm->SetVisible(kBasicEdition);
}

void TfrmBaseOpt::BuildOkButtons()
{
    btnPeriod = MakeComponent<TSpeedButton>(this, Panel1, "btnPeriod");
    btnPeriod->SetCaption("周期性");
    btnPeriod->SetHint("周期性工作设置");
    btnPeriod->SetBounds(8, 7, 65, 24);
    // A non-zero group index with AllowAllUp makes this a toggle that a second click releases.
    btnPeriod->SetGroupIndex(2);
    btnPeriod->SetAllowAllUp(true);
    btnPeriod->OnClick = TNotifyEvent::Of<&TfrmBaseOpt::btnPeriodClick>(this);

    btnOK02 = MakeComponent<TBitBtn>(this, Panel1, "btnOK02");
    btnOK02->SetCaption("确定");
    // It is hidden, yet it shares the OK handler.
    btnOK02->SetVisible(false);
    btnOK02->OnClick = TNotifyEvent::Of<&TfrmBaseOpt::btnOkClick>(this);
    // TfrmBaseBatch replaces these bindings with its own guarded handlers.
    btnOk->OnClick = TNotifyEvent::Of<&TfrmBaseOpt::btnOkClick>(this);
    btnCancel->OnClick = TNotifyEvent::Of<&TfrmBaseOpt::btnCancelClick>(this);

    btnSpd = MakeComponent<TSpeedButton>(this, Panel1, "btnSpd");
    btnSpd->SetWidth(16);
    TBitmap arrow;
    DrawDownArrow(arrow);
    btnSpd->SetGlyph(arrow);
    // Kept hidden here; FormShow shows it according to showOkMenu_.
    btnSpd->SetVisible(false);
    btnSpd->OnClick = TNotifyEvent::Of<&TfrmBaseOpt::btnSpdClick>(this);

    pmOKExit = MakeComponent<TPopupMenu>(this, "pmOKExit");
    miOKExit = MakeComponent<TMenuItem>(this, "miOKExit");
    miOKExit->SetCaption("处理后直接退出作业(&C)");
    miOKExit->OnClick = TNotifyEvent::Of<&TfrmBaseOpt::miOKExitClick>(this);
    miOKNoExit = MakeComponent<TMenuItem>(this, "miOKNoExit");
    miOKNoExit->SetCaption("处理后并不退出作业(&B)");
    miOKNoExit->OnClick = TNotifyEvent::Of<&TfrmBaseOpt::miOKNoExitClick>(this);
    pmOKExit->Items()->Add(miOKExit);
    pmOKExit->Items()->Add(miOKNoExit);
}

void TfrmBaseOpt::FormCreate(TObject* sender)
{
    TfrmBaseGene::FormCreate(sender);
    // The date field is cleared again when the form is created.
    edDate->SetText("");
    // With showOkMenu_ true, FormShow displays and positions the arrow button.
    showOkMenu_ = true;
    closeAfterOk_ = true;
}

void TfrmBaseOpt::FormShow(TObject* sender)
{
    TfrmBaseGene::FormShow(sender);
    btnSpd->SetVisible(showOkMenu_);
    // The arrow button sits flush against OK's right edge, with OK's top and height and its own
    // 16-pixel width.
    if (showOkMenu_) btnSpd->SetBounds(btnOk->Left() + btnOk->Width(), btnOk->Top(), btnSpd->Width(), btnOk->Height());
}

void TfrmBaseOpt::FormDestroy(TObject* sender)
{
    TfrmBaseGene::FormDestroy(sender);
    // The rule list is released after the base form's destroy handler has run.
    ruleList_.reset();
}

}  // namespace qvn
