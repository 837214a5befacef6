#include "engine/scene/Template.h"

#include <unordered_map>
#include <utility>

#include "engine/assets/AssetStore.h"
#include "engine/platform/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

// Built on the first call, so Register may run from static initialisers in any order.
std::unordered_map<std::string, ComponentRegistry::Factory>& Factories() {
    static std::unordered_map<std::string, ComponentRegistry::Factory> f;
    return f;
}

// Both pointers are borrowed: the object owns the component, and data points into a JSON tree that
// must stay loaded until the Load pass is over.
struct PendingLoad {
    Component* component;
    const nlohmann::json* data;
    int source;  // index in TemplateBuilder::sources of the file the data came from
};

// [2, 3] gives {2, 3}, further elements are ignored, and a plain 2 gives {2, 2}. A value that
// can't be read as numbers gives the fallback without a log line.
Vec2 ReadVec2(const nlohmann::json& v, Vec2 fallback) {
    if (v.is_array() && v.size() >= 2) {
        const auto x = json_read::As<float>(v[0]), y = json_read::As<float>(v[1]);
        if (x && y) return {*x, *y};
    }
    if (auto both = json_read::As<float>(v)) return {*both, *both};
    return fallback;
}

constexpr int kMaxTemplateDepth = 16;  // templates inside templates (a file that includes itself)
constexpr int kMaxObjectDepth = 48;    // children inside children, within and across files

}  // namespace

// Builds a template tree a step at a time: the objects depth first (each with its components),
// then every component's data, then the wake-up of the whole tree. The steps come in the same
// order however the work is sliced, so a tree built over several frames gets the same identities,
// random draws and physics bodies as one built at once.
// Activation is the GameObject's business; templates set activeSelf_ directly while building
// and then bring every component up to date in one pass.
void UpdateActivation(GameObject& g);

struct TemplateBuilder {
    Scene& scene;
    Transform* parent = nullptr;
    std::vector<Ref<GameObject>> created;
    std::vector<PendingLoad> loads;
    std::vector<std::shared_ptr<JsonAsset>> keepAlive;  // nested templates' data outlive the build
    std::vector<std::string> sources;                   // every template file read, the root first
    int source = 0;                                     // the one being read now
    int objects = 0;
    int includes = 0;  // templates open inside each other right now

    // One piece of the depth-first walk still to do (a stack of them stands in for recursion).
    struct Task {
        enum Kind { Node, Fields, Children, Active } kind;
        const nlohmann::json* node;
        GameObject* obj;    // Node: nullptr; the others: the object the node applies to
        Transform* parent;  // Node only
        int depth;
        int source, includes;  // the template file being read, and how deep inside templates
        size_t next = 0;       // Children: the next child to build
    };
    std::vector<Task> tasks;
    GameObject* root = nullptr;
    bool rootActive = true;  // what the template asks of its root, held back until it wakes
    size_t loaded = 0;
    std::unique_ptr<TemplateContext> ctx;
    enum class Phase { Objects, Data, Wake, Done, Failed } phase = Phase::Objects;

    const std::string& File() const { return sources[static_cast<size_t>(source)]; }

    // Name, tag, layer, place and components of `node` on `obj` (a nested template's node
    // overrides what the template set).
    bool ApplyFields(const nlohmann::json& node, GameObject& obj) {
        if (auto it = node.find("name"); it != node.end() && it->is_string()) obj.SetName(it->get<std::string>());
        if (auto it = node.find("tag"); it != node.end() && it->is_string()) obj.SetTag(it->get<std::string>());
        if (auto it = node.find("layer"); it != node.end()) {
            if (auto n = json_read::As<int>(*it)) obj.SetLayer(*n);
            else if (it->is_string()) {
                int l = Layers::NameToLayer(it->get<std::string>());
                if (l >= 0) obj.SetLayer(l);
            }
        }
        Transform& t = obj.transform();
        if (auto it = node.find("position"); it != node.end()) t.SetLocalPosition(ReadVec2(*it, t.localPosition()));
        if (auto it = node.find("rotation"); it != node.end())
            if (auto r = json_read::As<float>(*it)) t.SetLocalRotation(*r);
        if (auto it = node.find("scale"); it != node.end()) t.SetLocalScale(ReadVec2(*it, t.localScale()));
        if (auto it = node.find("components"); it != node.end()) {
            if (!it->is_array()) {
                Log::Error("{}: object '{}': field 'components' must be a list, found {}", File(), obj.name(),
                           json_read::KindOf(*it));
                return false;
            }
            for (const auto& entry : *it) {
                if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                    Log::Error("{}: object '{}': a 'components' entry has no 'type' text", File(), obj.name());
                    continue;
                }
                if (json_read::As<bool>(entry.value("override", nlohmann::json())).value_or(false)) {
                    // Data for a component the nested template already put on this object.
                    Component* existing = nullptr;
                    for (auto& c : obj.components())
                        if (c->typeName() == entry["type"].get_ref<const std::string&>()) existing = c.get();
                    if (!existing) {
                        Log::Error("{}: object '{}': no {} to override", File(), obj.name(),
                                   entry["type"].get<std::string>());
                        continue;
                    }
                    if (auto en = entry.find("enabled"); en != entry.end() && en->is_boolean())
                        existing->SetEnabled(en->get<bool>());
                    loads.push_back({existing, &entry, source});
                    continue;
                }
                auto c = ComponentRegistry::Create(entry["type"].get<std::string>());
                if (!c) continue;
                if (auto en = entry.find("enabled"); en != entry.end() && en->is_boolean())
                    c->SetEnabled(en->get<bool>());
                Component* raw = c.get();
                obj.Attach(std::move(c), false);
                loads.push_back({raw, &entry, source});
            }
        }
        if (auto it = node.find("children"); it != node.end() && !it->is_array()) {
            Log::Error("{}: object '{}': field 'children' must be a list, found {}", File(), obj.name(),
                       json_read::KindOf(*it));
            return false;
        }
        return true;
    }

    void ApplyActive(const nlohmann::json& node, GameObject& obj) {
        if (auto it = node.find("active"); it != node.end() && it->is_boolean()) {
            obj.activeSelf_ = it->get<bool>();  // before its components wake: no activation calls
            obj.scene().MarkStructureChanged(obj.transform());
        }
    }

    // Starts one node: follows its chain of nested templates down to a plain node, makes the
    // object, and queues the chain's fields, innermost first, each followed by its children.
    bool BuildNode(const Task& at) {
        struct Layer {
            const nlohmann::json* node;
            int source, includes;
        };
        std::vector<Layer> chain;
        const nlohmann::json* node = at.node;
        source = at.source;
        includes = at.includes;
        for (;;) {
            if (!node->is_object()) {
                Log::Error("{}: a template object must be a JSON object, found {}", File(), json_read::KindOf(*node));
                return false;
            }
            if (at.depth > kMaxObjectDepth) {
                Log::Error("{}: objects nest deeper than {} children", File(), kMaxObjectDepth);
                return false;
            }
            chain.push_back({node, source, includes});
            auto it = node->find("template");
            if (it == node->end() || !it->is_string()) break;
            auto asset = AssetStore::Get().Load<JsonAsset>(it->get<std::string>());
            if (!asset) {
                Log::Error("{}: field 'template': template '{}' is missing", File(), it->get<std::string>());
                return false;
            }
            if (includes >= kMaxTemplateDepth) {
                Log::Error("{}: field 'template': templates nest deeper than {} (a template that includes itself?)",
                           File(), kMaxTemplateDepth);
                return false;
            }
            keepAlive.push_back(asset);
            sources.push_back(it->get<std::string>());
            source = static_cast<int>(sources.size()) - 1;
            ++includes;
            node = &asset->json;
        }
        // Nesting is capped by depth, but a few small files that each list their neighbours many
        // times still multiply: the whole build is capped too.
        if (++objects > kMaxTemplateObjects) {
            Log::Error("{}: the template builds more than {} objects", sources[0], kMaxTemplateObjects);
            return false;
        }
        GameObject* obj = scene.CreateGameObject("GameObject", at.parent);
        created.emplace_back(obj);
        if (!root) {
            root = obj;
            // Held inactive while it is built, so no half-built tree is found or walked meanwhile.
            obj->activeSelf_ = false;
            scene.MarkStructureChanged(obj->transform());
        }
        // The outermost node applies last; the stack runs the innermost first.
        for (const Layer& l : chain) {
            tasks.push_back({Task::Active, l.node, obj, nullptr, at.depth, l.source, l.includes});
            tasks.push_back({Task::Children, l.node, obj, nullptr, at.depth, l.source, l.includes});
            tasks.push_back({Task::Fields, l.node, obj, nullptr, at.depth, l.source, l.includes});
        }
        return true;
    }

    // One step of the object walk: false when the template is malformed.
    bool StepObjects() {
        Task& top = tasks.back();
        source = top.source;
        includes = top.includes;
        switch (top.kind) {
            case Task::Node: {
                const Task at = top;
                tasks.pop_back();
                return BuildNode(at);
            }
            case Task::Fields: {
                const Task at = top;
                tasks.pop_back();
                return ApplyFields(*at.node, *at.obj);
            }
            case Task::Children: {
                auto it = top.node->find("children");
                if (it == top.node->end() || top.next >= it->size()) {
                    tasks.pop_back();
                    return true;
                }
                const Task child{Task::Node,    &(*it)[top.next++], nullptr,     &top.obj->transform(),
                                 top.depth + 1, top.source,         top.includes};
                tasks.push_back(child);
                return true;
            }
            case Task::Active: {
                const Task at = top;
                tasks.pop_back();
                if (at.obj != root) ApplyActive(*at.node, *at.obj);
                else if (auto it = at.node->find("active"); it != at.node->end() && it->is_boolean())
                    rootActive = it->get<bool>();  // kept aside until the tree wakes
                return true;
            }
        }
        return false;
    }

    // Does about `budget` steps; true once finished.
    bool Step(long budget) {
        if (root && !created.front() && phase != Phase::Done && phase != Phase::Failed) {
            Log::Error("{}: its half-built tree was destroyed before it was finished", sources[0]);
            phase = Phase::Failed;
            Discard();
            return true;
        }
        while (budget-- > 0) {
            switch (phase) {
                case Phase::Objects:
                    if (tasks.empty()) {
                        ctx = std::make_unique<TemplateContext>(*root, sources[0]);
                        phase = Phase::Data;
                        break;
                    }
                    if (!StepObjects()) phase = Phase::Failed;
                    break;
                case Phase::Data: {
                    if (loaded == loads.size()) {
                        phase = ctx->reader().ok() ? Phase::Wake : Phase::Failed;
                        if (phase == Phase::Failed)
                            Log::Error("{}: not built (a field of the wrong type, logged above)", sources[0]);
                        break;
                    }
                    const PendingLoad& l = loads[loaded++];
                    if (l.component->IsDestroyed()) break;
                    ctx->reader().SetSource(sources[static_cast<size_t>(l.source)]);
                    ctx->reader().SetPlace(l.component->gameObject().name(), l.component->typeName());
                    l.component->Load(*l.data, *ctx);
                    break;
                }
                case Phase::Wake:
                    // The whole tree wakes in one step: every Awake before any Start, as always.
                    root->activeSelf_ = rootActive;
                    scene.MarkStructureChanged(root->transform());
                    UpdateActivation(*root);
                    phase = Phase::Done;
                    break;
                case Phase::Done:
                case Phase::Failed: budget = 0; break;
            }
            if (phase == Phase::Failed) {
                Discard();
                return true;
            }
        }
        return phase == Phase::Done || phase == Phase::Failed;
    }

    // Takes away whatever half-built tree a bad template (or a build given up) left.
    void Discard() {
        for (auto& g : created)
            if (g) scene.DestroyImmediate(g.get());
        created.clear();
        root = nullptr;
    }
};

// Registering a name again replaces the earlier factory.
void ComponentRegistry::Register(std::string name, Factory make) { Factories()[std::move(name)] = std::move(make); }

bool ComponentRegistry::Has(std::string_view name) { return Factories().count(std::string(name)) > 0; }

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    auto it = Factories().find(std::string(name));
    if (it == Factories().end()) {
        Log::Error("unknown component type '{}'", name);
        return nullptr;
    }
    auto c = it->second();
    // The registered name, which Apply compares with an entry's type to find the component to
    // override.
    c->typeName_ = it->first;
    return c;
}

GameObject* TemplateContext::Resolve(std::string_view path) const {
    if (path.empty()) return &root_;
    // The search starts at the root's children, so a path must not begin with the root's own name.
    Transform* t = root_.transform().Find(path);
    if (!t) {
        Log::Error("template '{}' has no object at '{}'", root_.name(), path);
        return nullptr;
    }
    return &t->gameObject();
}

GameObject* TemplateContext::ResolveField(const nlohmann::json& data, const char* key) const {
    auto it = data.find(key);
    if (it == data.end() || !it->is_string()) return nullptr;
    return Resolve(it->get<std::string>());
}

TemplateBuild::TemplateBuild(const nlohmann::json& tmpl, Transform* parent, std::string source) {
    Start(tmpl, parent, std::move(source));
}

TemplateBuild::TemplateBuild(std::shared_ptr<const nlohmann::json> tmpl, Transform* parent, std::string source)
    : owned_(std::move(tmpl)) {
    Start(*owned_, parent, std::move(source));
}

void TemplateBuild::Start(const nlohmann::json& tmpl, Transform* parent, std::string source) {
    Scene* scene = Scene::Active();
    if (!scene) {
        Log::Error("Instantiate without a scene");
        return;
    }
    b_ = std::unique_ptr<TemplateBuilder>(
        new TemplateBuilder{*scene});  // braces: the browser build's compiler has no aggregate ( )
    b_->parent = parent;
    b_->sources.push_back(std::move(source));
    b_->tasks.push_back({TemplateBuilder::Task::Node, &tmpl, nullptr, parent, 0, 0, 0});
}

TemplateBuild::~TemplateBuild() {
    if (b_ && !Finished()) b_->Discard();
}

bool TemplateBuild::Step(long budget) { return !b_ || b_->Step(budget); }

bool TemplateBuild::Finished() const {
    return !b_ || b_->phase == TemplateBuilder::Phase::Done || b_->phase == TemplateBuilder::Phase::Failed;
}

GameObject* TemplateBuild::Result() const {
    return b_ && b_->phase == TemplateBuilder::Phase::Done ? b_->root : nullptr;
}

GameObject* InstantiateJson(const nlohmann::json& tmpl, Transform* parent, std::string_view source) {
    TemplateBuild build(tmpl, parent, std::string(source));
    build.Step(TemplateBuild::kEverything);
    return build.Result();
}

GameObject* Instantiate(std::string_view templatePath, Transform* parent) {
    // Holding the asset here keeps the JSON alive for the whole build, so the root file needs no
    // keepAlive entry.
    auto asset = AssetStore::Get().Load<JsonAsset>(templatePath);
    if (!asset) {
        Log::Error("template '{}' is missing", templatePath);
        return nullptr;
    }
    return InstantiateJson(asset->json, parent, templatePath);
}

// Also false when there is no active scene or the template fails to build.
bool Preload(std::string_view templatePath) {
    Scene* scene = Scene::Active();
    if (!scene) return false;
    GameObject* holder = scene->CreateGameObject("Preload");
    // Must come before Instantiate, or the built components would wake.
    holder->SetActive(false);
    GameObject* built = Instantiate(templatePath, &holder->transform());
    scene->DestroyImmediate(holder);
    // The object is already destroyed; its pointer serves only as a success flag.
    return built != nullptr;
}

}  // namespace eng
