#!/bin/bash
# identical_pairs.sh CHECKOUT OUT: the identical (not by shape) pairs of `duplicates --most 200`,
# run on a copy of every pair of top folders (tests, docs, lang, resources, scripts, uninstall and
# the preset-shape tables left out), deduplicated.
src=$1; out=$2; work=/tmp/layers/pairs/work; rm -rf $work; mkdir -p $work
cd $src
folders=$(ls -d */ | tr -d / | grep -vE '^(tests|docs|lang|resources|scripts|uninstall|build)$')
for f in $folders; do mkdir -p $work/src; cp -r $f $work/src/; done
rm -rf $work/src/shapes/presets
list=($folders)
jobs=()
n=${#list[@]}
for ((i=0;i<n;i++)); do for ((j=i;j<n;j++)); do
  a=${list[i]}; b=${list[j]}; d=$work/p_${a}_${b}; mkdir -p $d
  cp -r $work/src/$a $d/ 2>/dev/null; [ $a != $b ] && cp -r $work/src/$b $d/ 2>/dev/null
  echo $d
done; done | xargs -P 4 -I{} sh -c 'duplicates --repo {} --most 200 --seconds 60 > {}.txt; rm -rf {}'
cat $work/*.txt | grep -E '^D[0-9]' | grep -v ' shape' | sed -E 's/^D[0-9]+ //; s/ \(\+[0-9]+ more runs?\)//' | sort -u > $out
rm -rf $work
wc -l $out
