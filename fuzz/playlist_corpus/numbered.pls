[playlist]
File2=/abs/two.mp3
file1=one.mp3
FILE3=file://host/x
