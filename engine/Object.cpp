// The handle table behind Ref: chunked so slots never move, freed slots reused with a new generation.
// NOTE: the table is shared by every world and used from the main thread only.
#include "engine/Object.h"

#include <memory>
#include <vector>

namespace engine {
namespace {

class HandleTable {
 public:
  Handle* Acquire(Object* object) {
    if (free_.empty()) Grow();
    Handle* h = free_.back();
    free_.pop_back();
    h->object = object;
    return h;
  }
  void Release(Handle* h) {
    h->object = nullptr;
    ++h->generation;  // unsigned: wraps, never overflows
    if (h->generation == 0) h->generation = 1;
    free_.push_back(h);
  }

 private:
  static constexpr std::size_t kChunk = 4096;
  void Grow() {
    chunks_.push_back(std::make_unique<Handle[]>(kChunk));
    Handle* chunk = chunks_.back().get();
    free_.reserve(free_.size() + kChunk);
    for (std::size_t i = kChunk; i-- > 0;) free_.push_back(&chunk[i]);
  }
  std::vector<std::unique_ptr<Handle[]>> chunks_;
  std::vector<Handle*> free_;
};

HandleTable& Table() {
  static HandleTable* table = new HandleTable();  // never destroyed: Refs may outlive any world
  return *table;
}

}  // namespace

Object::Object() : handle_(Table().Acquire(this)), generation_(handle_->generation) {}

Object::~Object() { Table().Release(handle_); }

void RefBase::ThrowMissing(const char* what) { throw MissingReference(what); }

}  // namespace engine
