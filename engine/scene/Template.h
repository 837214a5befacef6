#pragma once
// Templates (prefabs): JSON object trees in the asset store, turned into live objects by
// Instantiate. The schema is in engine/scene/README.md.
#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/JsonRead.h"
#include "engine/scene/Component.h"

namespace eng {

class Transform;
class GameObject;
struct TemplateBuilder;

/// Maps component type names (as templates write them) to classes.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static void Register(std::string name, Factory make);
    template <class T>
    static void Register(std::string name) {
        Register(std::move(name), [] { return std::make_unique<T>(); });
    }
    static bool Has(std::string_view name);
    /// A new component of that type, or nullptr (and a log line) for an unknown name.
    static std::unique_ptr<Component> Create(std::string_view name);
};

/// What a component's Load sees of the template being built.
class TemplateContext {
public:
    explicit TemplateContext(GameObject& root, std::string source = "a template")
        : root_(root), reader_(std::move(source)) {}
    GameObject& root() const { return root_; }
    /// Typed reads of the component's fields: a wrong-typed field is logged with the
    /// template's name and makes the whole instantiation fail (nothing half-built is kept).
    JsonReader& reader() const { return reader_; }
    /// The object at a path relative to the template's root ("" is the root itself,
    /// "Canvas/BloodPoint" walks down by names); nullptr (and a log line) when missing.
    GameObject* Resolve(std::string_view path) const;
    /// Resolve(data[key]) when data holds a string at key, else nullptr without a log line.
    GameObject* ResolveField(const nlohmann::json& data, const char* key) const;

private:
    GameObject& root_;
    mutable JsonReader reader_;
};

/// Builds the tree of `tmpl` under `parent` (nullptr: a scene root) in the active scene.
/// Components receive their data, then Awake runs in hierarchy order for active objects.
/// Returns nullptr (and logs) for a malformed template: a bad structure, a field of the
/// wrong type, or more than kMaxTemplateObjects objects. `source` names it in log lines.
GameObject* InstantiateJson(const nlohmann::json& tmpl, Transform* parent = nullptr,
                            std::string_view source = "a template");
/// A template built a slice at a time (a big tree over several frames, none of them long).
/// Objects are made depth first, then their components get their data, then the tree wakes in
/// one step; the order is the same however the work is sliced, so identities, random draws and
/// physics bodies come out as from InstantiateJson. Until it wakes, the tree's root is held
/// inactive (nothing of it is found, drawn or stepped) and the tree is the build's alone (its
/// root destroyed meanwhile fails the build). Destroyed unfinished, it takes its half-built tree
/// away.
class TemplateBuild {
public:
    static constexpr long kEverything = std::numeric_limits<long>::max();
    /// `tmpl` must outlive the build.
    TemplateBuild(const nlohmann::json& tmpl, Transform* parent, std::string source = "a template");
    TemplateBuild(std::shared_ptr<const nlohmann::json> tmpl, Transform* parent, std::string source = "a template");
    TemplateBuild(const TemplateBuild&) = delete;
    TemplateBuild& operator=(const TemplateBuild&) = delete;
    ~TemplateBuild();
    /// Does about `steps` steps of work (an object made, a component given its data, the
    /// wake-up); true once finished, built or failed.
    bool Step(long steps);
    bool Finished() const;
    /// The built tree once finished; nullptr while building and when the template was malformed.
    GameObject* Result() const;

private:
    void Start(const nlohmann::json& tmpl, Transform* parent, std::string source);
    std::shared_ptr<const nlohmann::json> owned_;
    std::unique_ptr<TemplateBuilder> b_;
};

/// Most objects one instantiation may build (nested templates included).
inline constexpr int kMaxTemplateObjects = 100000;  // a 200 x 200 map is some 65,000
/// The template asset at `path` (e.g. "Prefab/Door"); nullptr when it is missing.
GameObject* Instantiate(std::string_view templatePath, Transform* parent = nullptr);
/// Loads every asset the template at `path` uses (sprites, animation sets, sounds), so the
/// first real Instantiate of it costs no decoding: it is built once under an inactive holder
/// and destroyed at once, so no Awake, OnEnable or OnDestroy of it runs. False when missing.
bool Preload(std::string_view templatePath);

}  // namespace eng
