<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="prefabs" tilewidth="96" tileheight="128" tilecount="11" columns="0">
 <grid orientation="orthogonal" width="1" height="1"/>
 <tile id="0" type="items/Coin">
  <image width="64" height="64" source="../../art/items/coin_1.svg"/>
 </tile>
 <tile id="1" type="level/Checkpoint">
  <image width="64" height="128" source="../../art/level/checkpoint_off.svg"/>
 </tile>
 <tile id="2" type="level/FinishFlag">
  <image width="64" height="128" source="../../art/items/finish_flag.svg"/>
 </tile>
 <tile id="3" type="enemies/Archer">
  <image width="96" height="96" source="../../art/enemies/archer_idle.svg"/>
 </tile>
 <tile id="4" type="enemies/Bat">
  <image width="96" height="96" source="../../art/enemies/bat_idle.svg"/>
 </tile>
 <tile id="5" type="enemies/Bomber">
  <image width="96" height="96" source="../../art/enemies/bomber_idle.svg"/>
 </tile>
 <tile id="6" type="enemies/Fish">
  <image width="96" height="96" source="../../art/enemies/fish_idle.svg"/>
 </tile>
 <tile id="7" type="enemies/Grenadier">
  <image width="96" height="96" source="../../art/enemies/grenadier_idle.svg"/>
 </tile>
 <tile id="8" type="enemies/Minion">
  <image width="96" height="96" source="../../art/enemies/minion_idle.svg"/>
 </tile>
 <tile id="9" type="enemies/Summoner">
  <image width="96" height="96" source="../../art/enemies/summoner_idle.svg"/>
 </tile>
 <tile id="10" type="enemies/Swordsman">
  <image width="96" height="96" source="../../art/enemies/swordsman_idle.svg"/>
 </tile>
</tileset>
