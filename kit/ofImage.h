#pragma once
#include <string>
struct ofImageLoadSettings {};
template <class T> class ofImage_ { public: bool load(const std::string&, const ofImageLoadSettings& = ofImageLoadSettings()) { return false; } void draw(float, float) const {} };
using ofImage = ofImage_<unsigned char>;
void ofCloseFreeImage();
