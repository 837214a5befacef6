#include "engine/scene/Template.h"

#include <unordered_map>
#include <utility>

#include "engine/assets/AssetStore.h"
#include "engine/platform/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

std::unordered_map<std::string, ComponentRegistry::Factory>& Factories() {
    static std::unordered_map<std::string, ComponentRegistry::Factory> f;
    return f;
}

struct PendingLoad {
    Component* component;
    const nlohmann::json* data;
    int source;  // index in TemplateBuilder::sources of the file the data came from
};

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

struct TemplateBuilder {
    Scene& scene;
    std::vector<Ref<GameObject>> created;
    std::vector<PendingLoad> loads;
    std::vector<std::shared_ptr<JsonAsset>> keepAlive;  // nested templates' data outlive the build
    std::vector<std::string> sources;                   // every template file read, the root first
    int source = 0;                                     // the one being read now
    int objects = 0;
    int includes = 0;  // templates open inside each other right now

    const std::string& File() const { return sources[static_cast<size_t>(source)]; }

    // Applies the fields of `node` to `obj` (a nested template's node overrides what it set).
    bool Apply(const nlohmann::json& node, GameObject& obj, int depth) {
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
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) {
                Log::Error("{}: object '{}': field 'children' must be a list, found {}", File(), obj.name(),
                           json_read::KindOf(*it));
                return false;
            }
            for (const auto& child : *it)
                if (!Build(child, &obj.transform(), depth + 1)) return false;
        }
        if (auto it = node.find("active"); it != node.end() && it->is_boolean()) {
            obj.activeSelf_ = it->get<bool>();  // before its components wake: no activation calls
            obj.scene().MarkStructureChanged(obj.transform());
        }
        return true;
    }

    GameObject* Build(const nlohmann::json& node, Transform* parent, int depth) {
        if (!node.is_object()) {
            Log::Error("{}: a template object must be a JSON object, found {}", File(), json_read::KindOf(node));
            return nullptr;
        }
        if (depth > kMaxObjectDepth) {
            Log::Error("{}: objects nest deeper than {} children", File(), kMaxObjectDepth);
            return nullptr;
        }
        GameObject* obj = nullptr;
        if (auto it = node.find("template"); it != node.end() && it->is_string()) {
            auto asset = AssetStore::Get().Load<JsonAsset>(it->get<std::string>());
            if (!asset) {
                Log::Error("{}: field 'template': template '{}' is missing", File(), it->get<std::string>());
                return nullptr;
            }
            if (includes >= kMaxTemplateDepth) {
                Log::Error("{}: field 'template': templates nest deeper than {} (a template that includes itself?)",
                           File(), kMaxTemplateDepth);
                return nullptr;
            }
            keepAlive.push_back(asset);
            sources.push_back(it->get<std::string>());
            const int outer = std::exchange(source, static_cast<int>(sources.size()) - 1);
            ++includes;
            obj = Build(asset->json, parent, depth);
            --includes;
            source = outer;
        } else {
            // Nesting is capped by depth, but a few small files that each list their
            // neighbours many times still multiply: the whole build is capped too.
            if (++objects > kMaxTemplateObjects) {
                Log::Error("{}: the template builds more than {} objects", sources[0], kMaxTemplateObjects);
                return nullptr;
            }
            obj = scene.CreateGameObject("GameObject", parent);
            created.emplace_back(obj);
        }
        if (!obj) return nullptr;
        if (!Apply(node, *obj, depth)) return nullptr;
        return obj;
    }
};

// Activation is the GameObject's business; templates set activeSelf_ directly while building
// and then bring every component up to date in one pass.
void UpdateActivation(GameObject& g);

void ComponentRegistry::Register(std::string name, Factory make) { Factories()[std::move(name)] = std::move(make); }

bool ComponentRegistry::Has(std::string_view name) { return Factories().count(std::string(name)) > 0; }

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    auto it = Factories().find(std::string(name));
    if (it == Factories().end()) {
        Log::Error("unknown component type '{}'", name);
        return nullptr;
    }
    auto c = it->second();
    c->typeName_ = it->first;
    return c;
}

GameObject* TemplateContext::Resolve(std::string_view path) const {
    if (path.empty()) return &root_;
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

GameObject* InstantiateJson(const nlohmann::json& tmpl, Transform* parent, std::string_view source) {
    Scene* scene = Scene::Active();
    if (!scene) {
        Log::Error("Instantiate without a scene");
        return nullptr;
    }
    TemplateBuilder b{*scene, {}, {}, {}, {std::string(source)}};
    // Take away whatever half-built tree a bad template left.
    auto discard = [&] {
        for (auto& g : b.created)
            if (g) scene->DestroyImmediate(g.get());
        return nullptr;
    };
    GameObject* root = b.Build(tmpl, parent, 0);
    if (!root) return discard();
    TemplateContext ctx(*root, std::string(source));
    for (auto& l : b.loads) {
        if (l.component->IsDestroyed()) continue;
        ctx.reader().SetSource(b.sources[static_cast<size_t>(l.source)]);
        ctx.reader().SetPlace(l.component->gameObject().name(), l.component->typeName());
        l.component->Load(*l.data, ctx);
    }
    if (!ctx.reader().ok()) {
        Log::Error("{}: not built (a field of the wrong type, logged above)", source);
        return discard();
    }
    UpdateActivation(*root);
    return root;
}

GameObject* Instantiate(std::string_view templatePath, Transform* parent) {
    auto asset = AssetStore::Get().Load<JsonAsset>(templatePath);
    if (!asset) {
        Log::Error("template '{}' is missing", templatePath);
        return nullptr;
    }
    return InstantiateJson(asset->json, parent, templatePath);
}

bool Preload(std::string_view templatePath) {
    Scene* scene = Scene::Active();
    if (!scene) return false;
    GameObject* holder = scene->CreateGameObject("Preload");
    holder->SetActive(false);
    GameObject* built = Instantiate(templatePath, &holder->transform());
    scene->DestroyImmediate(holder);
    return built != nullptr;
}

}  // namespace eng
