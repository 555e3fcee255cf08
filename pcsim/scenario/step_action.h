// A step's arguments as read: a value of whichever struct its step kind reads (steps.h),
// compared and copied like one. New kinds of step bring their own struct; nothing here
// lists them.
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

class StepAction {
public:
    StepAction() = default;
    template <typename Args>
        requires(!std::is_same_v<std::decay_t<Args>, StepAction>)
    StepAction(Args args) : held_(std::make_shared<const Held<Args>>(std::move(args))) {}

    // The arguments if they are an `Args`, else nullptr.
    template <typename Args>
    const Args* As() const {
        const auto* held = dynamic_cast<const Held<Args>*>(held_.get());
        return held != nullptr ? &held->args : nullptr;
    }
    template <typename Args>
    bool Is() const {
        return As<Args>() != nullptr;
    }

    // Equal when both hold the same struct with equal values (or both hold nothing).
    bool operator==(const StepAction& other) const {
        if (held_ == nullptr || other.held_ == nullptr) return held_ == other.held_;
        return held_->Equals(*other.held_);
    }

private:
    struct Base {
        virtual ~Base() = default;
        virtual bool Equals(const Base& other) const = 0;
    };
    template <typename Args>
    struct Held final : Base {
        explicit Held(Args a) : args(std::move(a)) {}
        bool Equals(const Base& other) const override {
            const auto* same = dynamic_cast<const Held*>(&other);
            return same != nullptr && same->args == args;
        }
        Args args;
    };

    std::shared_ptr<const Base> held_;  // never changed once read, so copies share it
};
