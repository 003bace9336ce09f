list(APPEND ZELMORA_SOURCES
    memes/snapshot.h memes/snapshot.cpp
    memes/mememaker.h memes/mememaker.cpp
    memes/imagepicker.h memes/imagepicker.cpp
)
list(APPEND ZELMORA_QML
    memes/MemeView.qml
    memes/PhotoCaptureView.qml
    memes/MemeCaption.qml
)
