#pragma once

// PNG writer for the drawings: few-colour pictures as 8-bit palette images, others as
// 24-bit RGB. Standard C++ and libdeflate only.

#include "draw/gifunit.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orna
{

/// Encodes pictures one after the other, reusing its buffers from one picture to the next.
class TPngEncoder
{
public:
    /**
     * A PNG file of Height rows of Width 0xAARRGGBB pixels (alpha ignored), rows Stride
     * pixels apart: an 8-bit palette image, colours in order of first appearance, when
     * the picture has at most 256 colours, else 24-bit RGB. With DotsPerMeter > 0 the
     * file gives that resolution. std::invalid_argument for an empty picture.
     */
    std::string Encode(const std::uint32_t* Rows, std::size_t Stride, int Width, int Height,
                       int DotsPerMeter = 0);

    /// Whether the latest Encode wrote a palette image.
    bool WrotePalette() const { return m_palette; }

private:
    TByteArray2D m_indexes;
    std::vector<std::uint8_t> m_filtered;
    std::vector<std::uint8_t> m_compressed;
    bool m_palette = false;
};

} // namespace orna
