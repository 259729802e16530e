/*
 * Keeps a two-dimensional array as its sizes and one flat vector, a form that goes to JSON and
 * back directly. The constructor makes rows * columns default values.
 */
#pragma once
#include <stdexcept>
#include <vector>

#include "engine/core/Json.h"

// A two-dimensional array stored flat, columns one after the other: [r, c] is values[r + c * row].
template <typename T>
struct SerializableTwoDimensionArray {
    int row = 0;
    int coloumn = 0;
    std::vector<T> values;

    SerializableTwoDimensionArray() = default;
    SerializableTwoDimensionArray(int rows, int columns)
        : row(rows), coloumn(columns), values(static_cast<size_t>(rows) * static_cast<size_t>(columns)) {}

    int Row() const { return row; }
    int Coloumn() const { return coloumn; }
    // With row = 3, [2, 1] is values[5]. Only the flat index is checked by at, so r must stay
    // below row: [3, 0] would reach the same element as [0, 1].
    T& operator()(int r, int c) { return values.at(static_cast<size_t>(r + c * row)); }
    const T& operator()(int r, int c) const { return values.at(static_cast<size_t>(r + c * row)); }
    int GetLength(int dimension) const {
        if (dimension == 0) return row;
        if (dimension == 1) return coloumn;
        throw std::out_of_range("Limit error!");
    }
};

// The sizes and the values are read independently; the data must hold row * coloumn values for
// each cell to be reachable.
template <typename T>
void from_json(const engine::Json& j, SerializableTwoDimensionArray<T>& a) {
    a.row = j.value("row", 0);
    a.coloumn = j.value("coloumn", 0);
    a.values = j.value("values", std::vector<T>());
}

template <typename T>
void to_json(engine::Json& j, const SerializableTwoDimensionArray<T>& a) {
    j = engine::Json{{"row", a.row}, {"coloumn", a.coloumn}, {"values", a.values}};
}
