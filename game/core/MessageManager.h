#pragma once
// The message bus: one process-wide map from LocalMsg to a chain of handlers, called at once
// in registration order by BroadCast. Main thread only, no queue, no log.
//
//   MessageManager::Ins().AddMessageListen(LocalMsg::CloseSound, this, &RoleManager::OnCloseSound);
//   MessageManager::Ins().BroadCast(LocalMsg::CloseSound, true);
//   MessageManager::Ins().BroadCast<float>(LocalMsg::UnderSpeedMonster, 0.5);
//
// A handler is the pair (receiving object, method) (or a plain function): a handler made anew
// from the same pair is equal to the registered one, so it removes it. The payload kind of a
// handler is the list of its parameter types (without const and &); a string literal broadcasts
// as std::string. Each message's kind is fixed by the table in LocalMsg.h: listening with a
// handler of another kind, or sending another payload, does not compile. An id known only at
// run time goes through BusId<Payload>::Checked, which logs a mismatch and yields an id the bus
// ignores. Rules:
//   Add:     appends to the chain (an emptied chain starts again).
//   Remove:  takes out the most recent equal registration.
//   Send:    an empty chain calls nothing. The handlers called are the chain as it stood when
//            the broadcast began; nested broadcasts are fine.
// A handler whose receiving object is a scene object or component that has since been destroyed
// is skipped, so a listener that was not removed can never be called on a dead object.
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/scene/Object.h"
#include "game/core/LocalMsg.h"
#include "game/core/Singleton.h"

namespace msg_detail {

template <class M>
struct MethodTraits;
template <class C, class... A>
struct MethodTraits<void (C::*)(A...)> {
    using Class = C;
    using Payload = std::tuple<std::decay_t<A>...>;
    static constexpr size_t arity = sizeof...(A);
};
template <class C, class... A>
struct MethodTraits<void (C::*)(A...) const> {
    using Class = const C;
    using Payload = std::tuple<std::decay_t<A>...>;
    static constexpr size_t arity = sizeof...(A);
};

/// What a broadcast argument travels as: a string literal or char pointer as std::string.
template <class T>
using Arg = std::conditional_t<std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>,
                               std::string, std::decay_t<T>>;

struct Handler {
    const void* obj = nullptr;
    std::type_index fnType = typeid(void);
    std::array<unsigned char, 32> fnBytes{};
    std::function<bool()> alive;            // empty: always alive
    std::function<void(const void*)> call;  // argument: the payload tuple

    bool SameAs(const Handler& o) const { return obj == o.obj && fnType == o.fnType && fnBytes == o.fnBytes; }
};

template <class F>
void StoreBytes(Handler& h, const F& fn) {
    static_assert(sizeof(F) <= sizeof(h.fnBytes), "method pointer too large");
    std::memcpy(h.fnBytes.data(), &fn, sizeof(F));
    h.fnType = typeid(F);
}

/// Where a payload kind is written into a log line.
template <class Payload>
const char* KindName() {
    return typeid(Payload).name();
}

struct Chain {
    std::type_index kind = typeid(void);
    std::shared_ptr<const std::vector<Handler>> list = std::make_shared<const std::vector<Handler>>();
};

}  // namespace msg_detail

/// A message id checked against the payload kind it is used with (a std::tuple of the handler's
/// parameter types). Made from a constant id it is checked by the compiler; `Checked` checks an
/// id known only at run time.
template <class Payload>
class BusId {
public:
    consteval BusId(LocalMsg id) : id_(id), fits_(true) {  // NOLINT: implicit, so call sites stay plain ids
        if (!bus_table::Fits<Payload>(id)) throw "this message carries another payload: see the table in LocalMsg.h";
    }
    /// The id when it carries `Payload`; otherwise a logged error and an id the bus ignores.
    static BusId Checked(LocalMsg id) {
        const bool fits = bus_table::Fits<Payload>(id);
        if (!fits)
            eng::Log::Error("bus: message {} does not carry {}: ignored (see the table in LocalMsg.h)",
                            static_cast<int>(id), msg_detail::KindName<Payload>());
        return BusId(id, fits);
    }
    LocalMsg id() const { return id_; }
    bool fits() const { return fits_; }

private:
    BusId(LocalMsg id, bool fits) : id_(id), fits_(fits) {}
    LocalMsg id_;
    bool fits_;
};

namespace msg_detail {
template <class M>
using MethodId = BusId<typename MethodTraits<M>::Payload>;
template <class... A>
using FunctionId = BusId<std::tuple<std::decay_t<A>...>>;
template <class... T>
using SendId = BusId<std::tuple<Arg<T>...>>;
}  // namespace msg_detail

class MessageManager : public Singleton<MessageManager> {
public:
    /// Appends (obj, method) to the chain of `name`; `method` takes one or two arguments.
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void AddMessageListen(msg_detail::MethodId<M> name, C* obj, M method) {
        if (name.fits())
            Add(name.id(), MakeHandler(obj, method), typeid(typename msg_detail::MethodTraits<M>::Payload));
    }
    /// Appends a plain function (one or two arguments).
    template <class... A>
    void AddMessageListen(msg_detail::FunctionId<A...> name, void (*fn)(A...)) {
        if (name.fits()) Add(name.id(), MakeHandler(fn), typeid(std::tuple<std::decay_t<A>...>));
    }

    /// Removes the most recent registration equal to (obj, method) from the chain of `name`.
    template <class C, class M>
    requires std::is_member_function_pointer_v<M>
    void RemoveMessageListen(msg_detail::MethodId<M> name, C* obj, M method) {
        if (name.fits())
            Remove(name.id(), MakeHandler(obj, method), typeid(typename msg_detail::MethodTraits<M>::Payload));
    }
    template <class... A>
    void RemoveMessageListen(msg_detail::FunctionId<A...> name, void (*fn)(A...)) {
        if (name.fits()) Remove(name.id(), MakeHandler(fn), typeid(std::tuple<std::decay_t<A>...>));
    }

    /// Calls every handler of `name` with the payload (one argument form).
    template <class T>
    void BroadCast(msg_detail::SendId<T> name, const T& obj) {
        if (name.fits()) Send(name.id(), std::tuple<msg_detail::Arg<T>>(obj));
    }
    /// Two-argument form.
    template <class T1, class T2>
    void BroadCast(msg_detail::SendId<T1, T2> name, const T1& obj, const T2& obj2) {
        if (name.fits()) Send(name.id(), std::tuple<msg_detail::Arg<T1>, msg_detail::Arg<T2>>(obj, obj2));
    }

    /// True once `name` has had a registration (the entry then stays for the run).
    bool HasEntry(LocalMsg name) const { return dic_Msg.count(name) != 0; }
    /// Handlers in the chain of `name` (0 when none).
    size_t ListenerCount(LocalMsg name) const {
        auto it = dic_Msg.find(name);
        return it == dic_Msg.end() ? 0 : it->second.list->size();
    }
    /// Forgets every chain (tests only: the game's bus lives for the whole run).
    void ResetForTests() { dic_Msg.clear(); }

private:
    template <class C, class M>
    static msg_detail::Handler MakeHandler(C* obj, M method) {
        using Tr = msg_detail::MethodTraits<M>;
        static_assert(Tr::arity == 1 || Tr::arity == 2, "a bus handler takes one or two arguments");
        using Target = typename Tr::Class;
        using Payload = typename Tr::Payload;
        msg_detail::Handler h;
        h.obj = static_cast<const void*>(obj);
        msg_detail::StoreBytes(h, method);
        Target* target = obj;
        if constexpr (std::is_base_of_v<eng::Object, std::remove_const_t<Target>>) {
            eng::Ref<std::remove_const_t<Target>> life(const_cast<std::remove_const_t<Target>*>(target));
            h.alive = [life] { return static_cast<bool>(life); };
        }
        h.call = [target, method](const void* args) {
            std::apply([&](const auto&... a) { (target->*method)(a...); }, *static_cast<const Payload*>(args));
        };
        return h;
    }
    template <class... A>
    static msg_detail::Handler MakeHandler(void (*fn)(A...)) {
        static_assert(sizeof...(A) == 1 || sizeof...(A) == 2, "a bus handler takes one or two arguments");
        using Payload = std::tuple<std::decay_t<A>...>;
        msg_detail::Handler h;
        msg_detail::StoreBytes(h, fn);
        h.call = [fn](const void* args) {
            std::apply([&](const auto&... a) { fn(a...); }, *static_cast<const Payload*>(args));
        };
        return h;
    }

    void Add(LocalMsg name, msg_detail::Handler h, std::type_index kind) {
        auto it = dic_Msg.find(name);
        if (it == dic_Msg.end() || it->second.kind != kind || it->second.list->empty()) {
            // A new id, an empty chain, or one of another kind: the chain starts again.
            dic_Msg[name] =
                msg_detail::Chain{kind, std::make_shared<const std::vector<msg_detail::Handler>>(1, std::move(h))};
            return;
        }
        auto next = std::make_shared<std::vector<msg_detail::Handler>>(*it->second.list);
        next->push_back(std::move(h));
        it->second.list = std::move(next);
    }

    void Remove(LocalMsg name, const msg_detail::Handler& h, std::type_index kind) {
        auto it = dic_Msg.find(name);
        if (it == dic_Msg.end()) return;
        if (it->second.kind != kind) {
            it->second.list = std::make_shared<const std::vector<msg_detail::Handler>>();
            return;
        }
        const auto& cur = *it->second.list;
        for (size_t i = cur.size(); i-- > 0;) {
            if (!cur[i].SameAs(h)) continue;
            auto next = std::make_shared<std::vector<msg_detail::Handler>>(cur);
            next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
            it->second.list = std::move(next);
            return;
        }
    }

    template <class Payload>
    void Send(LocalMsg name, const Payload& args) {
        auto it = dic_Msg.find(name);
        if (it == dic_Msg.end()) return;
        if (it->second.kind != std::type_index(typeid(Payload))) return;
        auto snapshot = it->second.list;  // handlers added or removed meanwhile wait for the next broadcast
        for (const auto& h : *snapshot) {
            if (h.alive && !h.alive()) continue;
            h.call(&args);
        }
    }

    std::map<LocalMsg, msg_detail::Chain> dic_Msg;
};

/// Bus registrations that take themselves out again: `Listen` registers (obj, method) and keeps
/// its removal; `Clear` (and the destructor) removes every one, newest first. A listener keeps
/// one as a member and calls `Clear` where it stops listening (OnDestroy, a tear-down), in place
/// of a hand-kept list of RemoveMessageListen calls that must match the adds.
///
///   bus_.Listen(LocalMsg::DoorDie, this, &MonsterRole::DelectDoor);   // Awake
///   bus_.Clear();                                                     // OnDestroy
class BusSubscriptions {
public:
    BusSubscriptions() = default;
    BusSubscriptions(const BusSubscriptions&) = delete;
    BusSubscriptions& operator=(const BusSubscriptions&) = delete;
    ~BusSubscriptions() { Clear(); }

    template <class C, class M>
    requires std::is_member_function_pointer_v<M> BusSubscriptions& Listen(msg_detail::MethodId<M> name, C* obj,
                                                                           M method) {
        MessageManager::Ins().AddMessageListen(name, obj, method);
        removals_.push_back([name, obj, method] { MessageManager::Ins().RemoveMessageListen(name, obj, method); });
        return *this;
    }
    void Clear() {
        while (!removals_.empty()) {
            auto remove = std::move(removals_.back());
            removals_.pop_back();
            remove();
        }
    }
    bool empty() const { return removals_.empty(); }

private:
    std::vector<std::function<void()>> removals_;
};
