// A class of the component model that does not declare its class information
// answers its base's name, and language files are chosen by class name. The
// compiler cannot see a declaration that is missing, so this test reads every
// class of the model from the sources: each one descending from TObject must
// declare its class information and define it with its direct base as parent.

// GCC 12, with the sanitizers on, takes the regex engine's own function
// objects for maybe uninitialized; the warning is about the library, not us.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "vcl/Form.h"

namespace qvn {
namespace {

namespace fs = std::filesystem;

struct SourceClass {
    std::string Base;       // the first base as written ("TEdit", "TLabelledEdit<TEdit>", "Edit")
    std::string Parameter;  // for a class template: its first type parameter
    bool DeclaresInfo = false;
    std::string File;
};

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The class body that starts at the first brace after pos (braces balanced).
std::string BodyFrom(const std::string& text, size_t pos)
{
    const size_t open = text.find('{', pos);
    if (open == std::string::npos) return {};
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == '{') ++depth;
        if (text[i] == '}' && --depth == 0) return text.substr(open, i - open + 1);
    }
    return text.substr(open);
}

struct SourceModel {
    std::map<std::string, SourceClass> Classes;
    std::map<std::string, std::string> DefinedParent;  // from QVN_DEFINE_CLASS_INFO(Class, Parent, ...)
};

SourceModel ReadModel(const fs::path& root)
{
    static const std::regex classHead(
        R"((template\s*<\s*typename\s+(\w+)\s*>\s*)?\bclass\s+(\w+)\s*(?:final\s*)?:\s*(?:public\s+|protected\s+|private\s+)?([\w:]+(?:<\s*\w+\s*>)?))");
    static const std::regex definition(R"(QVN_DEFINE_CLASS_INFO\(\s*(\w+)\s*,\s*(\w+))");
    SourceModel model;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string text = ReadFile(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), classHead); it != std::sregex_iterator(); ++it) {
            SourceClass c;
            c.Parameter = (*it)[2];
            c.Base = (*it)[4];
            const std::string body = BodyFrom(text, static_cast<size_t>(it->position(0) + it->length(0)));
            c.DeclaresInfo = body.find("QVN_CLASS_INFO()") != std::string::npos;
            c.File = fs::relative(entry.path(), root).string();
            model.Classes[(*it)[3]] = c;
        }
        for (auto it = std::sregex_iterator(text.begin(), text.end(), definition); it != std::sregex_iterator(); ++it)
            model.DefinedParent[(*it)[1]] = (*it)[2];
    }
    return model;
}

// The class whose information a class inherits when it declares none: a
// class template in between (a mixin over its parameter, or a typed wrapper
// of a class) passes through to what it derives from.
std::string EffectiveBase(const SourceModel& model, const std::string& base)
{
    const size_t angle = base.find('<');
    if (angle == std::string::npos) return base;
    const std::string templ = base.substr(0, angle);
    std::string argument = base.substr(angle + 1, base.find('>') - angle - 1);
    argument.erase(std::remove_if(argument.begin(), argument.end(), [](unsigned char ch) { return std::isspace(ch) != 0; }),
                   argument.end());
    const auto t = model.Classes.find(templ);
    if (t == model.Classes.end()) return base;
    if (t->second.Base == t->second.Parameter) return argument;
    return EffectiveBase(model, t->second.Base);
}

bool DescendsFromTObject(const SourceModel& model, std::string name)
{
    for (int depth = 0; depth < 64; ++depth) {
        if (name == "TObject") return true;
        const auto c = model.Classes.find(name);
        if (c == model.Classes.end()) return false;
        name = EffectiveBase(model, c->second.Base);
    }
    return false;
}

TEST(ClassInfoDeclaredTest, EveryClassOfTheModelDeclaresItsOwnClassInformation)
{
    const SourceModel model = ReadModel(fs::path(QVN_SOURCE_DIR) / "src");
    ASSERT_TRUE(model.Classes.count("TForm") && model.Classes.count("TEdit"));  // the sources were found
    int checked = 0;
    for (const auto& [name, c] : model.Classes) {
        if (!c.Parameter.empty() || !DescendsFromTObject(model, name)) continue;  // templates pass through
        ++checked;
        EXPECT_TRUE(c.DeclaresInfo) << name << " (" << c.File << ") lacks QVN_CLASS_INFO() and would answer its base's name";
        const auto defined = model.DefinedParent.find(name);
        if (defined == model.DefinedParent.end()) {
            ADD_FAILURE() << name << " (" << c.File << ") has no QVN_DEFINE_CLASS_INFO";
            continue;
        }
        EXPECT_EQ(defined->second, EffectiveBase(model, c.Base)) << name << ": class information names the wrong parent";
    }
    EXPECT_GT(checked, 50);
}

TEST(ClassInfoDeclaredTest, ObjectsAnswerTheirOwnClassAndChain)
{
    TForm form(nullptr);
    EXPECT_EQ(form.ClassName(), "TForm");
    std::vector<std::string> chain;
    for (const TClassInfo* c = &form.ClassInfo(); c != nullptr; c = c->Parent()) chain.push_back(c->Name());
    EXPECT_EQ(chain, (std::vector<std::string>{"TForm", "TCustomForm", "TWinControl", "TControl",
                                               "TComponent", "TPersistent", "TObject"}));
}

}  // namespace
}  // namespace qvn
