#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>

#include "engine/base/Log.h"
#include "engine/scene/Content.h"
#include "support/EngineFixture.h"

using namespace snap;
using snap::test::TempDir;

namespace {

// The values 0, 1 and 2 matter: data may give the number instead of the name, so 2 reads as Rope.
enum class Kind { Gun, Ball, Rope };
}  // namespace
// The order here is the order in which an error message lists the accepted names.
SNAP_ENUM(Kind, {"Gun", Kind::Gun}, {"Ball", Kind::Ball}, {"Rope", Kind::Rope})

namespace {

// Can come from its own file, shared by path, or be written inline inside a component's field.
struct TestItem {
    int _Price = 0;
    std::string _Name;
    static void reflect(Fields<TestItem>& f) {
        f.add("_Price", &TestItem::_Price).add("_Name", &TestItem::_Name);
    }
};
SNAP_DATA_ASSET(TestItem)

class TestPart : public Component {
  public:
    // The defaults differ from most values in the test data, so a field the loader skipped would
    // show. Names in reflect() are the JSON keys, underscore included.
    float _Speed = 1;
    int _Count = 0;
    float _Volume = 1;
    bool _On = false;
    std::string _Caption;
    Vec3 _Offset;
    Color _Tint;
    Quat _Turn;
    Kind _Kind = Kind::Gun;
    std::vector<int> _Steps = {9, 9, 9, 9};  // data replaces a list whole
    Ref<GameObject> _Target;
    Ref<TestPart> _Peer;
    std::vector<Ref<GameObject>> _Targets;
    TemplateRef _Spawn;
    std::shared_ptr<TestItem> _Item;
    // Not listed in reflect(), so data cannot set it and dumps leave it out. The -1 shows that
    // Awake has not run.
    float speedAtAwake = -1;
    // The two numbers after a member are its limits, checked while loading: 101 for _Count is
    // refused with "from 0 to 100".
    static void reflect(Fields<TestPart>& f) {
        f.add("_Speed", &TestPart::_Speed)
            .add("_Count", &TestPart::_Count, 0, 100)
            .add("_Volume", &TestPart::_Volume, 0.0f, 1.0f)
            .add("_On", &TestPart::_On)
            .add("_Caption", &TestPart::_Caption)
            .add("_Offset", &TestPart::_Offset)
            .add("_Tint", &TestPart::_Tint)
            .add("_Turn", &TestPart::_Turn)
            .add("_Kind", &TestPart::_Kind)
            .add("_Steps", &TestPart::_Steps)
            .add("_Target", &TestPart::_Target)
            .add("_Peer", &TestPart::_Peer)
            .add("_Targets", &TestPart::_Targets)
            .add("_Spawn", &TestPart::_Spawn)
            .add("_Item", &TestPart::_Item);
    }
    void Awake() override {
        // Copied here because a look at _Speed after instantiation could not tell whether it was
        // set before or after Awake.
        speedAtAwake = _Speed;
        // Every object of the tree exists and every field is set before any Awake.
        if (_Target) targetExistedAtAwake = true;
    }
    bool targetExistedAtAwake = false;
};
SNAP_COMPONENT(TestPart)

class ContentFixture : public ::testing::Test {
  protected:
    TempDir dir;
    std::unique_ptr<Engine> engine;
    void SetUp() override { engine = std::make_unique<Engine>(snap::test::testConfig(dir.path)); }
    void write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((dir.path / rel).parent_path());
        std::ofstream(dir.path / rel) << text;
    }
    Content& content() { return engine->content(); }
    // Loads `json` as templates/Broken.json: the error it was refused with, none if it loaded.
    std::optional<DataError> refusal(const std::string& json) {
        write("templates/Broken.json", json);
        content().clearCache();
        try {
            content().loadTemplate("templates/Broken.json");
        } catch (const DataError& e) {
            return e;
        }
        return std::nullopt;
    }
};

TEST_F(ContentFixture, InstantiatesATreeWithEveryFieldKind) {
    write("items/Pistol.json", R"({"type": "TestItem", "_Price": 250, "_Name": "Pistol"})");
    // The _Spawn field names this same file. That is allowed because it is a reference to a
    // template, not a nested copy of it.
    write("templates/Enemy.json", R"({"root": {"name": "Enemy", "tag": "Energy", "layer": 9,
        "position": [1, 2, 3], "rotation": [0, 90, 0],
        "components": [{"type": "TestPart", "_Speed": 4.5, "_Count": 7, "_On": true, "_Caption": "X{0}",
            "_Offset": [1, 0, -1], "_Tint": "#ff8000", "_Turn": [0, 0, 90], "_Kind": "Rope", "_Steps": [3, 2, 1],
            "_Target": {"ref": "Body/Head"}, "_Peer": {"ref": "Body"}, "_Targets": [{"ref": ""}, {"ref": "Body"}],
            "_Spawn": "templates/Enemy.json", "_Item": "items/Pistol.json"}],
        "children": [{"name": "Body", "components": [{"type": "TestPart"}],
                      "children": [{"name": "Head", "active": false}]}]}})");
    auto tpl = content().loadTemplate("templates/Enemy.json");
    // The given position replaces the file's [1, 2, 3]. The nullopt rotation keeps the file's 90
    // degrees about Y.
    GameObject* e = instantiate(*tpl, engine->scene(), Vec3{10, 0, 0}, std::nullopt);
    ASSERT_NE(e, nullptr);
    auto* p = e->getComponent<TestPart>();
    EXPECT_EQ(e->tag(), "Energy");
    EXPECT_EQ(e->layer(), 9);
    EXPECT_EQ(e->transform().position(), (Vec3{10, 0, 0}));
    EXPECT_NEAR(e->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(p->speedAtAwake, 4.5f);
    EXPECT_TRUE(p->targetExistedAtAwake);
    EXPECT_EQ(p->_Count, 7);
    EXPECT_TRUE(p->_On);
    EXPECT_EQ(p->_Caption, "X{0}");
    EXPECT_EQ(p->_Offset, (Vec3{1, 0, -1}));
    // Hex 80 is 128, so the green channel is 128 / 255, about 0.502.
    EXPECT_NEAR(p->_Tint.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(p->_Turn.eulerAngles().z, 90, 1e-3);
    EXPECT_EQ(p->_Kind, Kind::Rope);
    EXPECT_EQ(p->_Steps, (std::vector<int>{3, 2, 1}));
    // Inside a template a reference path starts below the root, so the root's own name is not part
    // of it.
    EXPECT_EQ(p->_Target.get(), &e->transform().find("Body/Head")->gameObject());
    // Head is inactive in the file, yet the reference to it still resolves.
    EXPECT_FALSE(p->_Target->activeInHierarchy());
    // The data names an object, and a field typed as a component reference resolves to that
    // component on it.
    EXPECT_EQ(p->_Peer.get(), e->transform().find("Body")->gameObject().getComponent<TestPart>());
    ASSERT_EQ(p->_Targets.size(), 2u);
    // An empty path means the root object itself.
    EXPECT_EQ(p->_Targets[0].get(), e);
    EXPECT_EQ(p->_Item->_Price, 250);
    EXPECT_EQ(p->_Item, content().loadAsset<TestItem>("items/Pistol.json")) << "one instance per asset path";
    // A template naming itself resolves on first use.
    GameObject* again = instantiate(p->_Spawn, engine->scene());
    ASSERT_NE(again, nullptr);
    // Each instantiation builds a new tree, even from a template that names itself.
    EXPECT_NE(again, e);
    // Designer data reads back out by code name.
    Json dumped = dumpFields(*TypeRegistry::instance().find("TestPart"), static_cast<const Component*>(p));
    EXPECT_EQ(dumped["_Kind"], "Rope");
    // A dump writes the full path from the scene root, so "Body/Head" in the file comes back with
    // "Enemy/" in front.
    EXPECT_EQ(dumped["_Target"], "Enemy/Body/Head");
}

// A template field checks its file exists at load and compiles it on first use: a catalogue
// naming many courses costs nothing until one is played, and a broken course is reported when
// it is (once), without taking the file that names it down.
TEST_F(ContentFixture, TemplateFieldsCompileOnFirstUseAndReportABrokenFileThen) {
    auto holder = [](const std::string& spawn) {
        return R"({"root": {"name": "H", "components": [{"type": "TestPart", "_Spawn": ")" + spawn +
               R"("}]}})";
    };
    write("templates/Missing.json", holder("templates/Nowhere.json"));
    try {
        content().loadTemplate("templates/Missing.json");
        ADD_FAILURE() << "a field naming a file that is not there loaded";
    } catch (const DataError& e) {
        EXPECT_EQ(e.file(), "templates/Missing.json");
        EXPECT_EQ(e.jsonPath(), "/root/components/0/_Spawn");
        EXPECT_NE(std::string(e.what()).find("templates/Nowhere.json"), std::string::npos) << e.what();
    }

    write("templates/Course.json", R"({"root": {"name": "Course", "components": [{"type": "Nope"}]}})");
    write("templates/Holder.json", holder("templates/Course.json"));
    auto* p = instantiate(*content().loadTemplate("templates/Holder.json"), engine->scene())
                  ->getComponent<TestPart>();
    // Mended after the holder loaded: the course is read when it is first used, not before.
    write("templates/Course.json", R"({"root": {"name": "Course"}})");
    GameObject* course = instantiate(p->_Spawn, engine->scene());
    ASSERT_NE(course, nullptr);
    EXPECT_EQ(course->name(), "Course");

    write("templates/Broken.json", R"({"root": {"name": "B", "components": [{"type": "Nope"}]}})");
    write("templates/Holder2.json", holder("templates/Broken.json"));
    auto* q = instantiate(*content().loadTemplate("templates/Holder2.json"), engine->scene())
                  ->getComponent<TestPart>();
    std::vector<std::string> errors;
    log::Sink old = log::setSink([&](log::Level l, std::string_view m) {
        if (l == log::Level::Error) errors.emplace_back(m);
    });
    EXPECT_EQ(instantiate(q->_Spawn, engine->scene()), nullptr);
    EXPECT_EQ(instantiate(q->_Spawn, engine->scene()), nullptr);
    log::setSink(old);
    ASSERT_EQ(errors.size(), 1u) << "reported once";
    EXPECT_NE(errors[0].find("templates/Broken.json: /root/components/0: unknown component type \"Nope\""),
              std::string::npos)
        << errors[0];
}

TEST_F(ContentFixture, NestedTemplatesTakeOverridesAndScenesHaveManyRoots) {
    // The nested crate sets _Speed to 1, and the scene below must replace that with 9 without
    // editing this file.
    write("templates/Crate.json",
          R"({"root": {"name": "Crate", "components": [{"type": "TestPart", "_Speed": 1}],
        "children": [{"name": "Lid"}]}})");
    // A placed template can take a new name and position, and an override entry is matched to a
    // component by its type. In a scene, reference paths start with the root's name and use the
    // new name, hence "Level/Crate2/Lid".
    write("scenes/Test.json", R"({"objects": [
        {"name": "Level", "children": [
            {"template": "templates/Crate.json", "name": "Crate2", "position": [0, 0, 4],
             "overrides": [{"type": "TestPart", "_Speed": 9, "_Target": {"ref": "Level/Crate2/Lid"}}]}]},
        {"name": "Pointer", "components": [{"type": "TestPart", "_Target": {"ref": "Level/Crate2"}}]}]})");
    auto tpl = content().loadTemplate("scenes/Test.json");
    // The crate hangs under Level, so the roots are just Level and Pointer.
    EXPECT_EQ(tpl->roots().size(), 2u);
    instantiate(*tpl, engine->scene());
    GameObject* crate = engine->scene().find("Level/Crate2");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->getComponent<TestPart>()->_Speed, 9);
    EXPECT_EQ(crate->getComponent<TestPart>()->_Target.get(), engine->scene().find("Level/Crate2/Lid"));
    // Level has no position of its own, so the crate's local position is also its world position.
    EXPECT_EQ(crate->transform().position(), (Vec3{0, 0, 4}));
    // A reference may cross from one root of the scene to another.
    EXPECT_EQ(engine->scene().find("Pointer")->getComponent<TestPart>()->_Target.get(), crate);
}

TEST_F(ContentFixture, BrokenDataNamesTheFileTheJsonPathAndTheExpectation) {
    struct Case {
        const char* json;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"root": {"name": "A", "components": [{"type": "TestPart", "_Speed": "fast"}]}})",
         "/root/components/0/_Speed", "expected a number"},
        {R"({"root": {"name": "A", "components": [{"type": "Nope"}]}})", "/root/components/0",
         "unknown component type \"Nope\""},
        {R"({"root": {"name": "A", "components": [{"type": "TestPart", "_Sped": 1}]}})",
         "/root/components/0/_Sped", "unknown field \"_Sped\""},
        {R"({"root": {"name": "A", "children": [{"name": "B", "components": [{"type": "TestPart",
            "_Target": {"ref": "Missing"}}]}]}})",
         "/root/children/0/components/0/_Target", "no object at \"Missing\""},
        {R"({"root": {"name": "A", "components": [{"type": "TestPart", "_Peer": {"ref": ""}, "_Count": 101}]}})",
         "/root/components/0/_Count", "from 0 to 100"},
        {R"({"root": {"name": "A", "components": [{"type": "TestPart", "_Kind": "Sword"}]}})",
         "/root/components/0/_Kind", "one of \"Gun\" \"Ball\" \"Rope\""},
        {R"({"root": {"name": "A", "colour": 3}})", "/root", "unknown key \"colour\""},
        {R"({"root": {"name": "A", "layer": 40}})", "/root/layer", "0 to 31"},
        {R"({"root": {"name": "A", "children": [{"template": "templates/Missing.json"}]}})",
         "/root/children/0/template", "no"},
        {R"({"root": {"name": "A", "components": [{"type": "TestPart", "_Steps": [1, "two"]}]}})",
         "/root/components/0/_Steps/1", "whole number"},
        {R"({"root": {"name": "A")", "/root", "valid JSON"},
    };
    for (const Case& c : cases) {
        std::optional<DataError> e = refusal(c.json);
        if (!e) {
            ADD_FAILURE() << "loaded: " << c.json;
            continue;
        }
        EXPECT_EQ(e->file(), "templates/Broken.json");
        EXPECT_EQ(e->jsonPath().empty() ? "/" : e->jsonPath(), c.path) << e->what();
        EXPECT_NE(std::string(e->what()).find(c.expected), std::string::npos) << e->what();
    }
}

// Children nested `depth` deep below a root named A.
std::string deepChildren(int depth) {
    std::string s = R"({"root": {"name": "A")";
    for (int i = 0; i < depth; ++i) s += R"(, "children": [{"name": "C")";
    for (int i = 0; i < depth; ++i) s += "}]";
    return s + "}}";
}

TEST_F(ContentFixture, ValuesOutsideTheirFieldsRangeAreRefused) {
    struct Case {
        std::string json;
        std::string path;
        const char* expected;
    };
    std::string tooDeep = "/root";  // the 65th object down
    for (int i = 0; i < 64; ++i) tooDeep += "/children/0";
    auto part = [](const std::string& fields) {
        return R"({"root": {"name": "A", "components": [{"type": "TestPart", )" + fields + "}]}}";
    };
    auto collider = [](const std::string& type, const std::string& fields) {
        return R"({"root": {"name": "A", "components": [{"type": ")" + type + R"(", )" + fields + "}]}}";
    };
    const Case cases[] = {
        {R"({"root": {"name": "A", "position": [0, 1e308, 0]}})", "/root/position/1", "a float can hold"},
        {R"({"root": {"name": "A", "position": [0, 0, -2e5]}})", "/root/position/2",
         "from -100000 to 100000"},
        {R"({"root": {"name": "A", "scale": [1, 1e39, 1]}})", "/root/scale/1", "a float can hold"},
        {part(R"("_Steps": [1, 4294967296])"), "/root/components/0/_Steps/1",
         "whole number from -2147483648"},
        {part(R"("_Steps": [-3e9])"), "/root/components/0/_Steps/0", "whole number from"},
        {part(R"("_Speed": -1e300)"), "/root/components/0/_Speed", "a float can hold"},
        {part(R"("_Offset": [0, 0, 1e100])"), "/root/components/0/_Offset/2", "a float can hold"},
        {collider("BoxCollider", R"("size": [1, 0, 1])"), "/root/components/0/size/1", "from 0.001 to 10000"},
        {collider("BoxCollider", R"("size": [-1, 1, 1])"), "/root/components/0/size/0", "from 0.001"},
        {collider("SphereCollider", R"("radius": 0)"), "/root/components/0/radius", "from 0.001"},
        {collider("CapsuleCollider", R"("radius": -0.5)"), "/root/components/0/radius", "from 0.001"},
        {deepChildren(70), tooDeep, "nested at most 64 deep"},
    };
    for (const Case& c : cases) {
        std::optional<DataError> e = refusal(c.json);
        if (!e) {
            ADD_FAILURE() << "loaded: " << c.json;
            continue;
        }
        EXPECT_EQ(e->file(), "templates/Broken.json");
        EXPECT_EQ(e->jsonPath(), c.path) << e->what();
        EXPECT_NE(std::string(e->what()).find(c.expected), std::string::npos) << e->what();
    }
}

TEST_F(ContentFixture, DumpsEveryFieldKindAsDataWouldWriteIt) {
    write("items/Pistol.json", R"({"type": "TestItem", "_Price": 250, "_Name": "Pistol"})");
    // Some values are spelled differently from how they are dumped: 7.0 for an integer field, 2
    // for Rope, and a colour without alpha, which comes back with an alpha of 1.
    write("templates/Enemy.json", R"({"root": {"name": "Enemy",
        "components": [{"type": "TestPart", "_Speed": 4.5, "_Count": 7.0, "_Volume": 0.25, "_On": true,
            "_Caption": "X", "_Offset": [1, 0, -1], "_Tint": [1, 0.5, 0], "_Turn": [0, 0, 90], "_Kind": 2,
            "_Steps": [3, 2, 1], "_Target": {"ref": "Body"}, "_Peer": {"ref": "Body"},
            "_Targets": [{"ref": ""}, null, {"ref": "Body"}], "_Spawn": "templates/Enemy.json",
            "_Item": "items/Pistol.json"}],
        "children": [{"name": "Body", "components": [{"type": "TestPart",
            "_Item": {"type": "TestItem", "_Price": 5, "_Name": "Rock"}}]}]}})");
    GameObject* e = instantiate(*content().loadTemplate("templates/Enemy.json"), engine->scene());
    const TypeInfo& type = *TypeRegistry::instance().find("TestPart");
    auto* p = e->getComponent<TestPart>();
    Json dumped = dumpFields(type, static_cast<const Component*>(p));
    // The angles come back from a quaternion with rounding error, so they are checked with a
    // tolerance and then erased to let the rest be compared exactly.
    ASSERT_EQ(dumped["_Turn"].size(), 3u);
    EXPECT_NEAR(dumped["_Turn"][2].get<float>(), 90, 1e-3);
    dumped.erase("_Turn");
    // Exact comparison works because 4.5, 0.25 and 0.5 have exact binary forms, and Json compares
    // integers and floats by value. An extra field in the dump would fail it as well.
    EXPECT_EQ(dumped,
              Json::parse(R"({"_Speed": 4.5, "_Count": 7, "_Volume": 0.25, "_On": true, "_Caption": "X",
        "_Offset": [1, 0, -1], "_Tint": [1, 0.5, 0, 1], "_Kind": "Rope", "_Steps": [3, 2, 1],
        "_Target": "Enemy/Body", "_Peer": "Enemy/Body", "_Targets": ["Enemy", null, "Enemy/Body"],
        "_Spawn": "templates/Enemy.json", "_Item": "items/Pistol.json"})"));

    auto* body = e->transform().find("Body")->gameObject().getComponent<TestPart>();
    // Body's data sets only _Item, so its other fields still hold their defaults.
    Json defaults = dumpFields(type, static_cast<const Component*>(body));
    // An inline asset has no file to name, so its fields are written out, whereas Pistol above
    // dumps as its path.
    EXPECT_EQ(defaults["_Item"], Json::parse(R"({"_Price": 5, "_Name": "Rock"})"))
        << "inline assets dump whole";
    // Unset references dump as null, but an empty list stays a list.
    for (const char* none : {"_Target", "_Peer", "_Spawn"}) EXPECT_TRUE(defaults[none].is_null()) << none;
    EXPECT_EQ(defaults["_Targets"], Json::array());
    // The enum's underlying type is int, so holding 7 is well defined although no enumerator has
    // that value.
    body->_Kind = static_cast<Kind>(7);
    EXPECT_EQ(dumpFields(type, static_cast<const Component*>(body))["_Kind"], 7)
        << "unnamed values by number";
}

TEST_F(ContentFixture, FieldErrorsQuoteTheValueAndWhatWasExpected) {
    const std::pair<const char*, const char*> cases[] = {
        {R"("_Count": 101)", "/_Count: expected a value from 0 to 100, got 101"},
        {R"("_Volume": 1.5)", "/_Volume: expected a value from 0.000000 to 1.000000, got 1.5"},
        {R"("_Count": "many")", "/_Count: expected a whole number, got the text \"many\""},
        {R"("_Kind": 7)", "/_Kind: expected one of \"Gun\" \"Ball\" \"Rope\", got 7"},
        {R"("_Peer": {"ref": "Head"})",
         "/_Peer: expected a reference to an object with the component this field needs ({\"ref\":\"Head\"} "
         "has "
         "none)"},
        {R"("_Targets": [{"ref": "Head"}, 3])",
         "/_Targets/1: expected a reference {\"ref\": \"path/inside/this/file\"} or null, got the whole "
         "number 3"},
        {R"("_Item": {"type": "TestItem", "_Price": "free"})",
         "/_Item/_Price: expected a whole number, got the text \"free\""},
    };
    for (auto& [field, message] : cases) {
        std::optional<DataError> e =
            refusal(std::string(R"({"root": {"name": "A", "components": [{"type": "TestPart", )") + field +
                    R"(}], "children": [{"name": "Head"}]}})");
        if (!e) {
            ADD_FAILURE() << "loaded: " << field;
            continue;
        }
        EXPECT_EQ(e->what(), std::string("templates/Broken.json: /root/components/0") + message);
    }
}

TEST_F(ContentFixture, ATemplateThatIncludesItselfIsRejected) {
    // Here the file nests itself as a child, and expanding that would never end. A template field
    // such as _Spawn may name its own file because it is resolved on use.
    write("templates/Loop.json",
          R"({"root": {"name": "A", "children": [{"template": "templates/Loop.json"}]}})");
    EXPECT_THROW(content().loadTemplate("templates/Loop.json"), DataError);
    // A path that climbs out of the content folder ends in a DataError too.
    EXPECT_THROW(content().loadTemplate("../outside.json"), DataError);
}

TEST_F(ContentFixture, TemplatesNestedPastTheBoundAreRefusedWithoutExhaustingTheStack) {
    // A chain of files, each instancing the next: refused at its 17th file, however long it is.
    for (int i = 0; i < 40; ++i)
        write("templates/T" + std::to_string(i) + ".json",
              R"({"root": {"name": "N", "children": [{"template": "templates/T)" + std::to_string(i + 1) +
                  R"(.json"}]}})");
    write("templates/T40.json", R"({"root": {"name": "End"}})");
    try {
        content().loadTemplate("templates/T0.json");
        ADD_FAILURE() << "a 41-file chain loaded";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("at most 16 files deep"), std::string::npos) << e.what();
        EXPECT_EQ(e.jsonPath(), "/root/children/0/template") << e.what();
    }
    EXPECT_NO_THROW(content().loadTemplate("templates/T30.json")) << "ten files deep is fine";

    // Each file within the bound, but an instance placed deep makes the whole tree too deep.
    write("templates/Deep40.json", deepChildren(39));
    write("templates/Outer.json", R"({"root": {"name": "O", "children": [{"name": "P", "children": [
        {"template": "templates/Deep40.json"}]}]}})");
    EXPECT_NO_THROW(content().loadTemplate("templates/Deep40.json"));
    write("templates/Deeper.json", R"({"root": {"name": "A", "children": [
        {"template": "templates/Outer.json"}, {"template": "templates/Deep40.json"}]}})");
    EXPECT_NO_THROW(content().loadTemplate("templates/Deeper.json")) << "43 deep at most";
    std::string wrap = R"({"template": "templates/Deeper.json"})";
    for (int i = 0; i < 22; ++i) wrap = R"({"name": "W", "children": [)" + wrap + "]}";
    write("templates/TooDeep.json", R"({"root": )" + wrap + "}");
    try {
        content().loadTemplate("templates/TooDeep.json");
        ADD_FAILURE() << "a 66-deep tree loaded";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("nested at most 64 deep"), std::string::npos) << e.what();
    }
}

TEST_F(ContentFixture, AsyncSceneLoadAdvancesOverSeveralFrames) {
    // The position in this list is the index used for loading: 0 is A and 1 is B.
    write("scenes.json", R"({"scenes": ["scenes/A.json", "scenes/B.json"]})");
    write("scenes/A.json", R"({"objects": [{"name": "InA"}]})");
    write("scenes/B.json", R"({"objects": [{"name": "InB", "children": [{"name": "Child"}]}]})");
    // SetUp built its engine before scenes.json existed, so a new one is needed. Clearing the
    // pointer first destroys the old engine before the next is constructed; assigning directly
    // would have both alive for a moment.
    engine = nullptr;
    engine = std::make_unique<Engine>(snap::test::testConfig(dir.path));
    engine->loadSceneNow(0);
    EXPECT_NE(engine->find("InA"), nullptr);
    auto op = engine->loadSceneAsync(1);
    std::vector<float> progress;
    // The limit of ten frames turns a load that never finishes into a failed assertion instead of
    // a hang.
    for (int i = 0; i < 10 && !op->isDone; ++i) {
        engine->frame(1 / 60.0f);
        progress.push_back(op->progress);
        if (!op->isDone) {
            EXPECT_NE(engine->find("InA"), nullptr) << "the old scene runs until the swap";
        }
    }
    ASSERT_TRUE(op->isDone);
    // The work must be spread over at least three frames, with progress that never falls and ends
    // at exactly 1.
    EXPECT_GE(progress.size(), 3u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0f);
    // Once the operation is done, the old scene's objects are gone and the new scene's are in
    // place.
    EXPECT_EQ(engine->find("InA"), nullptr);
    EXPECT_NE(engine->find("InB/Child"), nullptr);
    EXPECT_EQ(engine->scene().buildIndex(), 1);
}

}  // namespace
