/*
 * Hands out ids from 1 upward and creates the token Refs watch.
 */
#include "engine/scene/Object.h"

namespace eng {
namespace {
std::atomic<int> g_nextId{1};
}

Object::Object() : id_(g_nextId.fetch_add(1, std::memory_order_relaxed)), life_(std::make_shared<char>(0)) {}
Object::~Object() = default;

}  // namespace eng
