// Section properties of a curved corner: the annular sector between the
// inner radius r and the outer radius r + t, from -first_angle to
// +second_angle about the direction u that points away from the reference
// axis, its centre at the signed distance e (the centre height) from it.
#ifndef DECKPROP_CORE_CORNER_SECTION_H_
#define DECKPROP_CORE_CORNER_SECTION_H_

namespace core {

// The integrals of 1, y and y*y over the sector (mm2, mm3, mm4).
struct CornerProperties {
  float I;  // second moment about the reference axis
  float Q;  // first moment about the reference axis
  float A;  // area
};

// Angles in degrees.  A is rounded to float before Q and I use it.
CornerProperties corner_section(float t, float r, float first_angle,
                                float second_angle, float e);
// The same on the arithmetic X: Ext, or UntaggedExt (core/extended.h).
template <class X>
CornerProperties corner_section_in(float t, float r, float first_angle,
                                   float second_angle, float e);

}  // namespace core

#endif  // DECKPROP_CORE_CORNER_SECTION_H_
