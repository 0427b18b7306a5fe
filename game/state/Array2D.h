#pragma once
#include <cstddef>
#include <vector>

// A rectangular two-dimensional array, rows by columns, cell [i, j] at (i, j).
template <class T>
class Array2D {
  public:
    Array2D() = default;
    Array2D(size_t rows, size_t columns) : rows_(rows), columns_(columns), cells_(rows * columns) {}

    size_t Rows() const { return rows_; }
    size_t Columns() const { return columns_; }
    T& operator()(size_t i, size_t j) { return cells_[i * columns_ + j]; }
    const T& operator()(size_t i, size_t j) const { return cells_[i * columns_ + j]; }

    bool operator==(const Array2D&) const = default;

  private:
    size_t rows_ = 0;
    size_t columns_ = 0;
    std::vector<T> cells_;
};
