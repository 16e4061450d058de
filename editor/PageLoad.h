#pragma once
// Loading a flow-program file into a page document, with everything loading
// does besides the page's blocks: the working set-up takes the file's set-up
// record and the option flags its blocks turn on (a Main file also its
// connector names), the main window's set-up and LCD buttons follow, and the
// questions and warnings about the file are asked. A page window creates its
// controls from the document afterwards; the build reads sub-programs this way
// without any window.
#include <functional>

#include <QString>

#include "core/PageDoc.h"

enum class PageLoad { NotRead, Declined, Loaded };

// `path` as a page names it (see FlowFileToOpen). `onRead` runs once the file
// has been read, before anything is asked. A file of an older release that
// is taken marks the document modified.
PageLoad LoadFlowDocument(const QString& path, TPageDoc& doc, const std::function<void()>& onRead = {});
