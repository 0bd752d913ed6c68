<?xml version="1.0" encoding="UTF-8"?>
<tileset name="old" tilewidth="16" tileheight="16" spacing="1" margin="2">
 <image source="old-sheet.png" trans="ff00ff"/>
</tileset>
