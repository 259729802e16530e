#pragma once
// One table of the game data: rows under unique keys, kept in the order they were added. Rows are
// shared objects: a reader gets the stored row itself (copy the value before changing it), and a
// reader that keeps a row with Row() keeps that object even when the table is later replaced.
// Copying a table copies its rows.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

template <typename Key, typename Value>
class RemoteDataTable {
public:
    using Entry = std::pair<Key, std::shared_ptr<Value>>;

    RemoteDataTable() = default;
    RemoteDataTable(const RemoteDataTable& other) { CopyFrom(other); }
    RemoteDataTable& operator=(const RemoteDataTable& other) {
        if (this != &other) {
            RemoteDataTable copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    RemoteDataTable(RemoteDataTable&&) noexcept = default;
    RemoteDataTable& operator=(RemoteDataTable&&) noexcept = default;

    // The row under the key; fails when the table has none.
    Value& operator[](const Key& key) { return *Row(key); }
    const Value& operator[](const Key& key) const { return *Row(key); }
    Value& at(const Key& key) { return *Row(key); }
    const Value& at(const Key& key) const { return *Row(key); }
    // The shared row object, for readers that keep it.
    const std::shared_ptr<Value>& Row(const Key& key) const {
        auto it = index_.find(key);
        if (it == index_.end())
            throw std::out_of_range("The given key '" + KeyText(key) + "' was not present in the table.");
        return entries_[it->second].second;
    }

    bool ContainsKey(const Key& key) const { return index_.count(key) != 0; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // Puts a row under the key: replaces the row of a key the table has, else adds it at the end.
    void Set(const Key& key, Value value) { SetRow(key, std::make_shared<Value>(std::move(value))); }
    void SetRow(const Key& key, std::shared_ptr<Value> row) {
        if (!row) throw std::invalid_argument("RemoteDataTable: a row cannot be empty");
        if (auto it = index_.find(key); it != index_.end()) {
            entries_[it->second].second = std::move(row);
            return;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(row));
    }

    // Rows in table order.
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    std::vector<Key> Keys() const {
        std::vector<Key> keys;
        keys.reserve(entries_.size());
        for (auto& e : entries_) keys.push_back(e.first);
        return keys;
    }

private:
    static std::string KeyText(const Key& key) {
        if constexpr (std::is_same_v<Key, std::string>)
            return key;
        else
            return std::to_string(key);
    }
    void CopyFrom(const RemoteDataTable& other) {
        entries_.reserve(other.entries_.size());
        for (auto& [key, row] : other.entries_) entries_.emplace_back(key, std::make_shared<Value>(*row));
        index_ = other.index_;
    }

    std::vector<Entry> entries_;
    std::unordered_map<Key, size_t> index_;
};
