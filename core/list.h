// A doubly linked list of element pointers with one cursor, as the player's
// checklist, the communications log and the contents of the locations aboard
// use it.
//
// An owning list (not_owning == 0) destroys an element when its node goes
// (remove, remove_current, clear, the destructor) through Deleter, which is
// `delete` by default: that frees plain records and runs the destructor, or
// the virtual destructor, of a class element. A list of heap texts made with
// new char[] uses List<char, std::default_delete<char[]>>. A not-owning list
// only refers to its elements.
//
// Iteration idiom:
//     list.rewind();
//     while (!list.at_end()) { use(list.current()); list.next(); }
//
// A failed node allocation ends the program through alloc_failed: every
// caller relies on the node being added.
#pragma once
#include <cstdint>
#include <memory>
#include <new>

#include "core/fatal.h"

template <class T, class Deleter = std::default_delete<T>>
class List {
   public:
    struct Node {
        T* element;
        Node* next;
        Node* prev;
    };

    // Empty; owning when not_owning is 0.
    explicit List(uint16_t not_owning = 0) : not_owning_(not_owning) {}
    ~List() { clear(); }
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    // Everything 0: an empty owning list. Nodes already held are dropped
    // without being freed, so only call it on a list that holds none.
    void init_empty() {
        head_ = cursor_ = nullptr;
        count_ = 0;
        not_owning_ = 0;
    }

    // New node at the tail (found by walking from the head); the cursor
    // moves to it.
    void append(T* element) {
        Node* node = make_node(element);
        if (!head_) {
            head_ = node;
        } else {
            Node* tail = head_;
            while (tail->next) tail = tail->next;
            tail->next = node;
            node->prev = tail;
        }
        cursor_ = node;
        ++count_;
    }

    // New node before the head; the cursor stays (on an empty list this is
    // append, so the cursor moves to the new node).
    void prepend(T* element) {
        if (!head_) {
            append(element);
            return;
        }
        Node* node = make_node(element);
        node->next = head_;
        head_->prev = node;
        head_ = node;
        ++count_;
    }

    // The element at a 0-based position from the head; null past the end.
    T* nth(uint16_t index) const {
        Node* node = head_;
        for (uint16_t i = 0; node && i < index; ++i) node = node->next;
        return node ? node->element : nullptr;
    }

    // Moves the cursor on (to the head when it is null) and returns its
    // element; null at the end.
    T* next() {
        cursor_ = cursor_ ? cursor_->next : head_;
        return cursor_ ? cursor_->element : nullptr;
    }
    // Moves the cursor back (to the head, not the tail, when it is null) and
    // returns its element; null before the head.
    T* prev() {
        cursor_ = cursor_ ? cursor_->prev : head_;
        return cursor_ ? cursor_->element : nullptr;
    }
    void rewind() { cursor_ = head_; }
    int at_end() const { return cursor_ == nullptr ? 1 : 0; }
    T* current() const { return cursor_ ? cursor_->element : nullptr; }
    uint16_t count() const { return count_; }
    uint16_t not_owning() const { return not_owning_; }

    // Unlinks the cursor's node, the cursor moving to the following node;
    // destroys the element when the list owns it. Nothing at the end.
    void remove_current() {
        if (cursor_) unlink(cursor_);
    }
    // Removes the first node holding this element pointer the same way.
    void remove(const T* element) {
        for (Node* node = head_; node; node = node->next) {
            if (node->element == element) {
                unlink(node);
                return;
            }
        }
    }
    // Removes every node from the head on; count 0, cursor null.
    void clear() {
        while (head_) unlink(head_);
        cursor_ = nullptr;
        count_ = 0;
    }
    void destroy() { clear(); }

   private:
    static Node* make_node(T* element) {
        Node* node = new (std::nothrow) Node{element, nullptr, nullptr};
        if (!node) alloc_failed("list", __LINE__);
        return node;
    }
    void unlink(Node* node) {
        if (node->prev)
            node->prev->next = node->next;
        else
            head_ = node->next;
        if (node->next) node->next->prev = node->prev;
        if (cursor_ == node) cursor_ = node->next;
        T* element = node->element;
        delete node;
        --count_;
        if (!not_owning_ && element) Deleter()(element);
    }

    Node* head_ = nullptr;
    Node* cursor_ = nullptr;
    uint16_t count_ = 0;
    uint16_t not_owning_ = 0;
};
