// Errors at boundaries as values: Result<T> holds a value or an Error whose message names the input,
// the place and what the user can do. TRY returns early with the error.
#pragma once

#include <string>
#include <utility>

#include <tl/expected.hpp>

namespace engine {

struct Error {
  std::string message;
};

// tl::expected with [[nodiscard]]: a call whose error nobody reads is a compile warning.
template <class T = void>
class [[nodiscard]] Result : public tl::expected<T, Error> {
 public:
  using Base = tl::expected<T, Error>;
  using Base::Base;
  Result() = default;
  // What the monadic members of tl::expected (map, and_then, ...) return.
  Result(Base base) : Base(std::move(base)) {}
};

inline tl::unexpected<Error> Fail(std::string message) {
  return tl::unexpected<Error>(Error{std::move(message)});
}

}  // namespace engine

// Evaluates a Result expression; on error returns that error from the enclosing function.
#define TRY(expr)                                                                  \
  __extension__({                                                                  \
    auto&& try_result_ = (expr);                                                   \
    if (!try_result_) return tl::unexpected<::engine::Error>(try_result_.error()); \
    std::move(try_result_).value();                                                \
  })

// For Result<void> expressions.
#define TRY_VOID(expr)                                                             \
  do {                                                                             \
    auto&& try_result_ = (expr);                                                   \
    if (!try_result_) return tl::unexpected<::engine::Error>(try_result_.error()); \
  } while (0)
