#pragma once
// The shape shared by the logic objects' events and states: exactly one of a closed set of plain
// records, asked for by type. A state or event class derives from it and adds its text forms.
#include <type_traits>
#include <utility>
#include <variant>

namespace ixa {

template <typename... Alternatives>
class OneOf {
 public:
  using Value = std::variant<Alternatives...>;

  OneOf() = default;  // the first alternative
  template <typename T>
  requires std::is_constructible_v<Value, T&&> OneOf(T&& alternative)
      : value_(std::forward<T>(alternative)) {}  // NOLINT: records convert implicitly

  const Value& value() const noexcept { return value_; }
  template <typename T>
  bool is() const noexcept {
    return std::holds_alternative<T>(value_);
  }
  template <typename T>
  const T* as() const noexcept {
    return std::get_if<T>(&value_);
  }

  bool operator==(const OneOf&) const = default;

 private:
  Value value_;
};

}  // namespace ixa
