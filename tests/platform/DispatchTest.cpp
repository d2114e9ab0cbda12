/*
 * Tests the dispatch layer and the class registry. A recording Dispatch subclass checks that the
 * Call, Get and Set conveniences all pass through Invoke with the right member name, call kind and
 * argument list, and that Call hands Invoke copies. A fixture then exercises CreateOleObject with
 * in-process registrations matched without regard to case, with a class table file named by
 * QVN_CLASSES, and with library entries loaded through dlopen. Each fixture instance points
 * QVN_CLASSES at a fresh temporary table and unregisters the IDs it recorded, so registrations do
 * not carry over between tests.
 */
#include "platform/Dispatch.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "support/ErrorOf.h"
#include "support/VariantPrinting.h"
#include "support/TempDir.h"

namespace qvn {
namespace {

// Records every call and writes each argument back as "changed", as a callee
// may; it answers the number of calls so far.
class RecordingObject : public Dispatch {
public:
    // One Invoke call as the callee saw it; the defaulted equality lets a whole call log be
    // checked against an expected vector in one assertion.
    struct Record {
        std::string member;
        CallKind kind;
        std::vector<Variant> args;
        friend bool operator==(const Record&, const Record&) = default;
    };

    Variant Invoke(std::string_view member, CallKind kind, std::span<Variant> args) override
    {
        // The arguments are copied into the record before the loop below overwrites them, so the
        // log holds what the caller passed rather than "changed".
        calls.push_back({std::string(member), kind, std::vector<Variant>(args.begin(), args.end())});
        // Writing through the span acts like a callee with by-reference parameters;
        // CallPassesCopiesSoTheCallersValuesStay depends on this overwrite to show that the
        // caller's own Variant is untouched.
        for (Variant& a : args) a = Variant("changed");
        // Returning the running count shows which call answered: the first call returns 1, the
        // second 2, and so on.
        return Variant(static_cast<int>(calls.size()));
    }

    std::vector<Record> calls;
};

// ---------------------------------------------------------------- calls

TEST(DispatchTest, ConveniencesReachInvokeWithTheirKindAndArguments)
{
    RecordingObject object;
    // The results 1, 2 and 3 prove the order of the calls as well as their routing; Set's result
    // is not checked, but its call must appear as the fourth record.
    EXPECT_EQ(object.Call("Launch", {1, "x"}), Variant(1));
    EXPECT_EQ(object.Call("Refresh"), Variant(2));
    EXPECT_EQ(object.Get("Value"), Variant(3));
    object.Set("Value", VarArrayOf({1, "x"}));
    EXPECT_EQ(object.calls, (std::vector<RecordingObject::Record>{
                                {"Launch", CallKind::Method, {Variant(1), Variant("x")}},
                                {"Refresh", CallKind::Method, {}},
                                {"Value", CallKind::PropertyGet, {}},
                                {"Value", CallKind::PropertyPut, {VarArrayOf({1, "x"})}},
                            }));
}

TEST(DispatchTest, CallPassesCopiesSoTheCallersValuesStay)
{
    RecordingObject object;
    Variant argument(1);
    // Invoke overwrites every argument it receives, so argument still holding 1 afterwards shows
    // that Call passed a copy, not the caller's variable.
    object.Call("Increment", {argument});
    EXPECT_EQ(argument, Variant(1));
}

TEST(DispatchTest, UnknownMemberRaisesOleError)
{
    EXPECT_EQ(test::ErrorOf<EOleError>([] { RaiseUnknownMember("Launch"); }),
              "Method 'Launch' not supported by automation object");
}

// ---------------------------------------------------------------- class registry

// Each test gets its own class table file (empty unless written) and leaves no registrations behind.
class ClassRegistryTest : public ::testing::Test {
protected:
    // Members initialise in declaration order (dir_, then tablePath_, then env_), which is what
    // lets tablePath_ use dir_ and env_ use tablePath_. The table file is not created here, so
    // lookups see an empty table until WriteClassTable runs.
    ClassRegistryTest() : tablePath_(dir_.Folder() + "classes.ini"), env_("QVN_CLASSES", tablePath_) {}

    ~ClassRegistryTest() override
    {
        // The registry is process-wide, so each ID recorded in registered_ is removed here; IDs
        // registered other than through Register must be pushed onto registered_ by hand.
        for (const auto& id : registered_) UnregisterOleClass(id);
    }

    void Register(const std::string& progId, DispatchFactory factory)
    {
        registered_.push_back(progId);
        RegisterOleClass(progId, std::move(factory));
    }

    void WriteClassTable(const std::string& text) { dir_.Write("classes.ini", text); }

    // The fixture class library, or empty when the build did not say where it is.
    static std::string ClassLibraryPath()
    {
        // A non-empty environment variable wins; otherwise the build-time default is used if one
        // was defined, and an empty result makes the library test skip.
        if (const char* path = std::getenv("QVN_TEST_CLASSLIB"); path != nullptr && *path != '\0') return path;
#ifdef QVN_TEST_CLASSLIB_DEFAULT
        return QVN_TEST_CLASSLIB_DEFAULT;
#else
        return {};
#endif
    }

    test::TempDir dir_;
    std::string tablePath_;
    test::ScopedEnv env_;
    std::vector<std::string> registered_;
};

TEST_F(ClassRegistryTest, ClassTableFileComesFromTheEnvironment)
{
    EXPECT_EQ(ClassTableFileName(), tablePath_);
    // An empty QVN_CLASSES counts as unset, and ClassTableFileName falls back to the fixed system
    // path.
    test::ScopedEnv unset("QVN_CLASSES", "");
    EXPECT_EQ(ClassTableFileName(), "/etc/qvn/classes.ini");
}

TEST_F(ClassRegistryTest, InProcessClassesAreFoundWithoutRegardToCase)
{
    auto object = std::make_shared<RecordingObject>();
    // The factory hands back one shared object, so pointer equality proves that both spellings of
    // the ID reached this registration.
    Register("Test.Recorder", [object] { return object; });
    EXPECT_EQ(CreateOleObject("Test.Recorder"), object);
    EXPECT_EQ(CreateOleObject("TEST.recorder"), object);
}

TEST_F(ClassRegistryTest, LaterRegistrationReplacesAndUnregisterRemoves)
{
    auto first = std::make_shared<RecordingObject>();
    auto second = std::make_shared<RecordingObject>();
    Register("Test.Replaced", [first] { return first; });
    // An ID differing only in case replaces the earlier factory instead of adding a second entry;
    // the single unregister below, in yet another casing, then leaves no entry at all.
    Register("test.REPLACED", [second] { return second; });
    EXPECT_EQ(CreateOleObject("Test.Replaced"), second);
    UnregisterOleClass("TEST.Replaced");
    EXPECT_EQ(test::ErrorOf<EOleError>([] { CreateOleObject("Test.Replaced"); }), "Invalid class string");
}

TEST_F(ClassRegistryTest, UnknownOrEmptyIdIsAnInvalidClassString)
{
    // The table file does not exist: no entries, no error of its own.
    EXPECT_EQ(test::ErrorOf<EOleError>([] { CreateOleObject("No.Such.Class"); }), "Invalid class string");
    // An empty ID gets the same message as an unknown one, with no separate error of its own.
    EXPECT_EQ(test::ErrorOf<EOleError>([] { CreateOleObject(""); }), "Invalid class string");
}

TEST_F(ClassRegistryTest, FactoryThatCreatesNothingRaises)
{
    // A factory that returns a null pointer is reported as an EOleError naming the class ID; the
    // caller does not receive the null.
    Register("Test.Nothing", [] { return DispatchPtr(); });
    std::string message = test::ErrorOf<EOleError>([] { CreateOleObject("Test.Nothing"); });
    EXPECT_NE(message.find("Test.Nothing"), std::string::npos) << message;
}

TEST_F(ClassRegistryTest, FactoryMayUseTheRegistryItself)
{
    auto inner = std::make_shared<RecordingObject>();
    Register("Test.Inner", [inner] { return inner; });
    // The outer factory registers one class and creates another while CreateOleObject is still
    // running, so this passes only if the registry can be re-entered from inside a factory.
    Register("Test.Outer", [] {
        RegisterOleClass("Test.Late", [] { return std::make_shared<RecordingObject>(); });
        return CreateOleObject("Test.Inner");
    });
    // Test.Late is registered inside the factory rather than through Register, so it is recorded
    // here for teardown.
    registered_.push_back("Test.Late");
    EXPECT_EQ(CreateOleObject("Test.Outer"), inner);
    EXPECT_NE(CreateOleObject("Test.Late"), nullptr);
}

TEST_F(ClassRegistryTest, ClassTableEntriesThatCannotBeUsed)
{
    WriteClassTable(
        "; class table\n"
        "[classes]\n"
        "Remote.Server = tcp:appserver:211\n"
        "Missing.Lib=library:/nonexistent/libnothing.so\n"
        "NoExport.Lib=library:libm.so.6\n"
        "No.Scheme=justtext\n"
        "Empty.Target=library:\n"
        "Bare.Key\n"
        "=library:/x.so\n"
        "[Other]\n"
        "Other.Section=library:/nonexistent/x.so\n");
    struct Case { const char* progId; std::vector<std::string> messageParts; };
    // Each case lists text the error must contain. The "Remote.Server = ..." entry is found as
    // "remote.server", so keys match without regard to case and blanks around '=' are trimmed. A
    // tcp target is recognised but refused. A library that fails to load is named by its path, and
    // one without QvnCreateObject is named by that symbol. Entries with no scheme, an empty target
    // or no '=', and entries outside the classes section, all behave as if absent.
    const Case cases[] = {
        {"remote.server", {"Class 'remote.server' uses an unsupported transport: tcp"}},
        {"Missing.Lib", {"Missing.Lib", "/nonexistent/libnothing.so"}},
        {"NoExport.Lib", {"NoExport.Lib", "QvnCreateObject"}},
        {"No.Scheme", {"Invalid class string"}},
        {"Empty.Target", {"Invalid class string"}},
        {"Bare.Key", {"Invalid class string"}},
        {"Other.Section", {"Invalid class string"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progId);
        std::string message = test::ErrorOf<EOleError>([&] { CreateOleObject(c.progId); });
        for (const auto& part : c.messageParts) EXPECT_NE(message.find(part), std::string::npos) << message;
    }
}

TEST_F(ClassRegistryTest, InProcessRegistrationComesBeforeTheClassTable)
{
    // The table maps Test.Both to an unsupported transport, yet creation succeeds, because the
    // in-process registration is consulted first.
    WriteClassTable("[Classes]\nTest.Both=tcp:host:1\n");
    auto object = std::make_shared<RecordingObject>();
    Register("Test.Both", [object] { return object; });
    EXPECT_EQ(CreateOleObject("Test.Both"), object);
}

TEST_F(ClassRegistryTest, LibraryEntryCreatesObjectsThatTheCallerOwns)
{
    const std::string library = ClassLibraryPath();
    if (library.empty()) GTEST_SKIP() << "QVN_TEST_CLASSLIB is not set";
    // Both entries name the same library, with the scheme and section written in capitals; only
    // the requested ID differs, and the library's factory receives that ID, as the ProgId check
    // below shows.
    WriteClassTable("[CLASSES]\nFixture.Object=LIBRARY:" + library + "\nFixture.Refused=library:" + library + "\n");

    DispatchPtr object = CreateOleObject("fixture.object");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Get("ProgId"), Variant("fixture.object"));  // the factory is told the ID asked for
    std::vector<Variant> args{Variant(1), Variant(u8"two")};
    // Invoke is called directly so that the vector itself is the argument span; Swap writing back
    // through it proves arguments cross into the library by reference.
    object->Invoke("Swap", CallKind::Method, args);
    EXPECT_EQ(args, (std::vector<Variant>{Variant(u8"two"), Variant(1)}));

    // The library stays loaded; the caller's last reference deletes the object.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    auto liveObjects = reinterpret_cast<int (*)()>(dlsym(handle, "QvnFixtureLiveObjects"));
    ASSERT_NE(liveObjects, nullptr);
    DispatchPtr another = CreateOleObject("Fixture.Object");
    EXPECT_EQ(liveObjects(), 2);
    object.reset();
    another.reset();
    // Both counts dropping to 0 after the resets shows that releasing the last DispatchPtr deletes
    // the object inside the library.
    EXPECT_EQ(liveObjects(), 0);
    dlclose(handle);
    void* stillLoaded = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(stillLoaded, nullptr);
    if (stillLoaded != nullptr) dlclose(stillLoaded);

    std::string message = test::ErrorOf<EOleError>([] { CreateOleObject("Fixture.Refused"); });
    EXPECT_NE(message.find("Fixture.Refused"), std::string::npos) << message;
    EXPECT_NE(message.find("created no object"), std::string::npos) << message;
}

}  // namespace
}  // namespace qvn
