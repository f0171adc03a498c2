#pragma once
// ofToString: the text of a value as an output stream writes it. Standard library only.

#include <sstream>
#include <string>

// Plain decimal text: no leading zeros, no fixed width.
template <class T>
std::string ofToString(const T& value) {
	std::ostringstream out;
	out << value;
	return out.str();
}
