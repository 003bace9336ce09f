list(APPEND ZELMORA_SOURCES
)
list(APPEND ZELMORA_QML
    memes/MemeView.qml
)
