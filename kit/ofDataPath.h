#pragma once
// The data folder: every media name the loaders receive is resolved against its root.

#include <string>

// Stored exactly as given: no slash added or removed, not normalised, not made absolute.
void ofSetDataPathRoot(const std::string& root);
std::string ofGetDataPathRoot();

// A relative name joined behind the data root (unless it already starts with it); with
// absolute set, the result is made absolute and canonical, or left absolute when that fails.
// An absolute name is made canonical, or left as it is when that fails.
std::string ofToDataPath(const std::string& path, bool absolute = false);
