#include "FuzzSupport.h"

// Any bytes as a document from outside, read by the document reader alone. With no processor to
// set and read back, all its time goes to the reader, and its corpus holds the reader's inputs
// only, so within a short run it reaches faults of the reader that take the fuzzer many steps to
// build, which the targets that also drive a processor do not.
namespace qarn::fuzz
{
void documentText (const uint8_t* data, size_t size)
{
    checkDocumentReader (textOfBytes (data, size));
}
} // namespace qarn::fuzz
