// Penalties of the eight QR masks in one pass: the matrix as rows of bits, each mask
// scored with word operations over rows and columns alike.
#pragma once

#include <array>

#include "symbologies/matrix2d/qr_matrix.h"

namespace quox::qr {

// The penalty qrMaskPenalty gives the matrix after setKeishikiInfo(model, level, mask)
// and applyQRMask(mask), for every mask; the matrix itself is left as it is.
std::array<long, 8> qrMaskPenalties(const QRMatrix& matrix, short model, int level);

}  // namespace quox::qr
