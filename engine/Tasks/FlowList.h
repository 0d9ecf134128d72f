#pragma once

namespace Engine::Detail {

class FlowPromiseBase;

// One link of an intrusive list of flows. A flow has one link per list kind it can be in, so
// joining and leaving a list never allocates, and a destroyed frame leaves its lists in O(1).
struct FlowLink {
    FlowPromiseBase* flow = nullptr;
    FlowLink* prev = nullptr;
    FlowLink* next = nullptr;
    bool linked = false;
};

// A first-in first-out list of flows threaded through their links. Does not own the flows.
class FlowList {
public:
    FlowList() = default;
    FlowList(const FlowList&) = delete;
    FlowList& operator=(const FlowList&) = delete;
    FlowList(FlowList&& other) noexcept : head_(other.head_), tail_(other.tail_) {
        other.head_ = other.tail_ = nullptr;
    }
    FlowList& operator=(FlowList&& other) noexcept {
        head_ = other.head_;
        tail_ = other.tail_;
        other.head_ = other.tail_ = nullptr;
        return *this;
    }

    bool Empty() const { return head_ == nullptr; }
    FlowLink* Front() const { return head_; }

    void PushBack(FlowLink& link) {
        link.prev = tail_;
        link.next = nullptr;
        link.linked = true;
        if (tail_) {
            tail_->next = &link;
        } else {
            head_ = &link;
        }
        tail_ = &link;
    }

    // `link` must be in this list.
    void Remove(FlowLink& link) {
        (link.prev ? link.prev->next : head_) = link.next;
        (link.next ? link.next->prev : tail_) = link.prev;
        link.prev = link.next = nullptr;
        link.linked = false;
    }

    FlowLink* PopFront() {
        FlowLink* link = head_;
        if (link) {
            Remove(*link);
        }
        return link;
    }

private:
    FlowLink* head_ = nullptr;
    FlowLink* tail_ = nullptr;
};

}  // namespace Engine::Detail
