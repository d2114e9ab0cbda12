// The job form in an installation of each language the project ships
// (resources/lang, copied into the installation's MultiLanguage folder as
// the sample installation does): its captions and lists in that language,
// and every page laid out for it. English comes from the language files;
// traditional Chinese from the form's own conversion of its GB texts to
// Big5 (the process then runs in code page 950), the files adding messages.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <gtest/gtest.h>

#include <memory>

#include "controls/QvRadioButton.h"
#include "controls/SelectPnl.h"
#include "gui/JobFormWindow.h"
#include "gui/QtPageFit.h"
#include "support/ProcessState.h"
#include "vcl/Label.h"
#include "vcl/SpeedButton.h"
#include "vcl/PageControl.h"

namespace qvn::test {
namespace {

struct Language {
    const char* folder;
    const char* uiCodePage;
    int processCodePage;
};
const Language kLanguages[] = {{"CHS", "936", 936}, {"CHT", "950", 950}, {"ENG", "437", 936}};

// The texts a person reads on the widgets shown under root.
QStringList ShownTexts(const QWidget& root)
{
    QStringList texts;
    for (const QWidget* w : root.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&root)) continue;
        if (auto* label = qobject_cast<const QLabel*>(w)) texts << label->text();
        if (auto* button = qobject_cast<const QAbstractButton*>(w)) texts << button->text();
        if (auto* box = qobject_cast<const QGroupBox*>(w)) texts << box->title();
        if (auto* tabs = qobject_cast<const QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
        if (auto* combo = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
    }
    texts.removeAll(QString());
    return texts;
}

bool HasChinese(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x2E80; });
}

class QtLanguageTest : public JobFormWindowTest {
protected:
    // Must come before the form: the language is read when it starts.
    void UseLanguage(const Language& language)
    {
        codePage_.reset();  // the previous language's code page goes back first
        codePage_ = std::make_unique<ScopedProcessCodePage>(language.processCodePage);
        WriteClientIni(language.uiCodePage, "[Server Information]\nComputerName=10.0.0.5\nServerPort=211\n");
        const QDir shipped(QStringLiteral(QVN_LANGUAGE_FOLDER) + language.folder);
        const QStringList files = shipped.entryList({"*.Lng"}, QDir::Files);
        ASSERT_FALSE(files.isEmpty()) << shipped.path().toStdString();
        for (const QString& file : files) {
            QFile in(shipped.filePath(file));
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            const QByteArray bytes = in.readAll();
            install.WriteFile("client/MultiLanguage/" + std::string(language.folder) + "/" + file.toStdString(),
                              bytes.toStdString());
        }
    }
    QStringList PageTexts(TfrmVKLB58* form, TTabSheet* page)
    {
        form->pgOption->SetActivePage(page);
        backend.AfterInput();
        QApplication::processEvents();
        return ShownTexts(*WidgetOf(form));
    }

private:
    std::unique_ptr<ScopedProcessCodePage> codePage_;
};

TEST_F(QtLanguageTest, AnEnglishInstallationShowsTheJobFormInEnglish)
{
    UseLanguage(kLanguages[2]);
    auto* form = OpenForm();
    EXPECT_EQ(static_cast<QLabel*>(WidgetOf(form->lbl01))->text(), "Month");
    for (TTabSheet* page : {form->tsOption1, form->tsOption2}) {
        const QStringList texts = PageTexts(form, page);
        EXPECT_GT(texts.size(), 5);
        for (const QString& text : texts) EXPECT_FALSE(HasChinese(text)) << page->Name() << ": " << text.toStdString();
    }
    // The selection panel's words beside its range edits, in both of its layouts.
    EXPECT_EQ(static_cast<QLabel*>(WidgetOf(form->sp02->BeginLabel()))->text(), "From");
    EXPECT_EQ(static_cast<QLabel*>(WidgetOf(form->sp02->EndLabel()))->text(), "To");
    EXPECT_EQ(form->sp02->TypeCheck()->Hint(), "Choose how to enter");
}

// The periodic page's words between its fields are labels of their own; in
// English they are laid out again for their English widths when the page shows.
TEST_F(QtLanguageTest, AnEnglishInstallationShowsThePeriodicPageInEnglish)
{
    UseLanguage(kLanguages[2]);
    auto* form = OpenForm();
    Click(form->btnPeriod);
    backend.AfterInput();
    QApplication::processEvents();
    ASSERT_EQ(form->pgOption->ActivePage(), form->tsPeriodOption);
    // Each cycle shows its own line panel: every one is looked at.
    for (TQvRadioButton* cycle : {form->rdoEveryday, form->rdoEveryWeek, form->rdoEveryMonth, form->rbEveryHour}) {
        if (cycle == nullptr) continue;
        Click(cycle);
        backend.AfterInput();
        QApplication::processEvents();
        const QStringList texts = ShownTexts(*WidgetOf(form->tsPeriodOption));
        EXPECT_GT(texts.size(), 10);
        for (const QString& text : texts) EXPECT_FALSE(HasChinese(text)) << cycle->Name() << ": " << text.toStdString();
        const QStringList problems = FitProblems(*WidgetOf(form));
        EXPECT_TRUE(problems.isEmpty()) << cycle->Name() << ":\n  " << problems.join("\n  ").toStdString();
    }
    EXPECT_EQ(static_cast<QLabel*>(WidgetOf(form->lblPeriodTime))->text(), "Run at");
}

TEST_F(QtLanguageTest, ATraditionalChineseInstallationShowsTheJobFormInTraditionalCharacters)
{
    UseLanguage(kLanguages[1]);
    auto* form = OpenForm();
    EXPECT_EQ(static_cast<QLabel*>(WidgetOf(form->lbl03))->text(), "應付對象");
    const QStringList first = PageTexts(form, form->tsOption1);
    EXPECT_TRUE(first.contains("選擇應付對象編號")) << first.join(" | ").toStdString();
    EXPECT_TRUE(first.contains("系統選項")) << first.join(" | ").toStdString();
    const QStringList system = PageTexts(form, form->tsOption2);
    EXPECT_TRUE(system.contains("放入工作隊列")) << system.join(" | ").toStdString();
    EXPECT_TRUE(system.contains("運行方式")) << system.join(" | ").toStdString();
}

// Every page in every language: the texts of each fit, nothing overlaps.
TEST_F(QtLanguageTest, EveryPageFitsInEachLanguage)
{
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.folder);
        UseLanguage(language);
        auto* form = OpenForm();
        for (int i = 0; i < form->pgOption->PageCount(); ++i) {
            TTabSheet* page = form->pgOption->Pages(i);
            form->pgOption->SetActivePage(page);
            backend.AfterInput();
            QApplication::processEvents();
            const QStringList problems = FitProblems(*WidgetOf(form));
            EXPECT_TRUE(problems.isEmpty()) << page->Name() << ":\n  " << problems.join("\n  ").toStdString();
        }
        FreeComponent(form);
    }
}

TEST_F(QtLanguageTest, AScreenshotOfEveryPageInEachLanguageIsWritten)
{
    for (const Language& language : kLanguages) {
        UseLanguage(language);
        auto* form = OpenForm();
        for (int i = 0; i < form->pgOption->PageCount(); ++i) {
            TTabSheet* page = form->pgOption->Pages(i);
            form->pgOption->SetActivePage(page);
            backend.AfterInput();
            QApplication::processEvents();
            SaveScreenshot(*form, QStringLiteral("%1-%2.png").arg(QString::fromStdString(page->Name()), language.folder));
        }
        FreeComponent(form);
    }
}

}  // namespace
}  // namespace qvn::test
