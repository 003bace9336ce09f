list(APPEND ZELMORA_SOURCES
)
list(APPEND ZELMORA_QML
    catalogue/MainRecordList.qml
)
